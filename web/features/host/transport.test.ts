// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createHostClient } from './client';
import { getCurrentDeepLinks, onDeepLinks } from './deepLink';
import { HostCancelledError, HostError, HostUnavailableError } from './errors';
import { PostMessageTransport, UnavailableTransport } from './transport';

interface BridgeRequest {
  ovraBridge: 'request';
  id: number;
  cmd: string;
  args: Record<string, unknown>;
}

// Plays the host's bridge script: answers requests posted on the window by
// posting replies from the window itself.
type Answer = { result: unknown } | { error: unknown } | null;

function startFakeBridge(answer: (request: BridgeRequest) => Answer) {
  const requests: BridgeRequest[] = [];
  const post = (data: unknown, source: unknown = window, origin = location.origin) =>
    window.dispatchEvent(new MessageEvent('message', { data, source: source as Window, origin }));
  const onMessage = (event: MessageEvent) => {
    const data = event.data as BridgeRequest;
    if (data?.ovraBridge !== 'request') return;
    requests.push(data);
    const reply = answer(data);
    if (reply === null) return;
    post(
      'result' in reply
        ? { ovraBridge: 'reply', id: data.id, ok: true, result: reply.result }
        : { ovraBridge: 'reply', id: data.id, ok: false, error: reply.error },
    );
  };
  window.addEventListener('message', onMessage);
  return { requests, post, stop: () => window.removeEventListener('message', onMessage) };
}

const cleanups: Array<() => void> = [];
afterEach(() => {
  while (cleanups.length) cleanups.pop()!();
});

function connect(answer: Parameters<typeof startFakeBridge>[0]) {
  const bridge = startFakeBridge(answer);
  const transport = new PostMessageTransport({ win: window, fetch: vi.fn<typeof fetch>() });
  cleanups.push(bridge.stop, () => transport.destroy());
  return { bridge, transport, client: createHostClient(transport, transport) };
}

describe('PostMessageTransport commands', () => {
  it('posts the request shape the host expects and resolves with the checked result', async () => {
    const { bridge, client } = connect(() => ({ result: ['ovra://auth-callback?code=1', 42, 'not a url'] }));
    await expect(getCurrentDeepLinks(client)).resolves.toEqual(['ovra://auth-callback?code=1']);
    expect(bridge.requests).toEqual([
      { ovraBridge: 'request', id: expect.any(Number), cmd: 'plugin:deep-link|get_current', args: {} },
    ]);
  });

  it('turns an error reply into a HostError with the host code and message', async () => {
    const { client } = connect(() => ({ error: { code: 'forbidden', message: 'URL not allowed: file:///x' } }));
    const failure = client.invoke('plugin:opener|open_url', { url: 'file:///x' });
    await expect(failure).rejects.toBeInstanceOf(HostError);
    await expect(failure).rejects.toMatchObject({
      name: 'HostError',
      code: 'forbidden',
      message: 'URL not allowed: file:///x',
    });
  });

  it.each([
    ['cancelled', 'HostCancelledError', true],
    ['network', 'HostError', false],
    // A message that merely reads like a cancellation is still a failure.
    ['io', 'HostError', false],
  ])('an error reply with code %s rejects with %s', async (code, name, cancelled) => {
    const { client } = connect(() => ({ error: { code, message: 'Request cancelled' } }));
    const failure = client.invoke('plugin:http|fetch_read_body', { rid: 1 }).catch((error: unknown) => error);
    const error = await failure;
    expect(error).toMatchObject({ name, code, command: 'plugin:http|fetch_read_body' });
    expect(error instanceof HostCancelledError).toBe(cancelled);
  });

  it('rejects a reply whose result breaks the declared shape', async () => {
    const { client } = connect(() => ({ result: 'seven' }));
    await expect(client.invoke('plugin:store|load', { path: 'a.json' })).rejects.toMatchObject({
      name: 'HostReplyError',
    });
  });

  it('ignores replies from other windows, other origins and for unknown ids', async () => {
    const { bridge, transport } = connect(() => null);
    const pending = transport.invoke('plugin:secret|get', { name: 'k' });
    await vi.waitFor(() => expect(bridge.requests).toHaveLength(1));
    const id = bridge.requests[0]!.id;
    const settled = vi.fn();
    pending.then(settled, settled);
    bridge.post({ ovraBridge: 'reply', id, ok: true, result: 'from a frame' }, {});
    bridge.post({ ovraBridge: 'reply', id, ok: true, result: 'from elsewhere' }, window, 'https://evil.example');
    bridge.post({ ovraBridge: 'reply', id: id + 1, ok: true, result: 'nobody asked' });
    bridge.post({ ovraBridge: 'request', id, cmd: 'x', args: {} });
    await Promise.resolve();
    expect(settled).not.toHaveBeenCalled();
    bridge.post({ ovraBridge: 'reply', id, ok: true, result: 'real' });
    await expect(pending).resolves.toBe('real');
  });

  it('fails what is still waiting when destroyed', async () => {
    const { bridge, transport } = connect(() => null);
    const pending = transport.invoke('plugin:store|save', { rid: 1 });
    await vi.waitFor(() => expect(bridge.requests).toHaveLength(1));
    transport.destroy();
    await expect(pending).rejects.toMatchObject({ name: 'HostError', code: 'closed' });
  });
});

describe('PostMessageTransport bytes', () => {
  it('uploads bytes as an ArrayBuffer body and reads blobs from the bridge path', async () => {
    const pageFetch = vi.fn<typeof fetch>(async (input) =>
      String(input).startsWith('/__bridge/upload')
        ? new Response('{"blob":"up-1"}')
        : new Response(new Uint8Array([7, 8, 9])),
    );
    const transport = new PostMessageTransport({ win: window, fetch: pageFetch });
    cleanups.push(() => transport.destroy());
    const bytes = new Uint8Array([1, 2, 3]);
    await expect(transport.upload(bytes)).resolves.toBe('up-1');
    await expect(transport.fetchBlob('tok/../x')).resolves.toEqual(new Uint8Array([7, 8, 9]));
    expect(pageFetch.mock.calls).toEqual([
      ['/__bridge/upload', { method: 'POST', body: bytes }],
      ['/__bridge/blob/tok%2F..%2Fx', undefined],
    ]);
  });

  it('fails clearly when the upload reply carries no token', async () => {
    const transport = new PostMessageTransport({ win: window, fetch: async () => new Response('<html>') });
    cleanups.push(() => transport.destroy());
    await expect(transport.upload(new Uint8Array(1))).rejects.toThrow('no upload token');
  });
});

describe('host events', () => {
  it('delivers matching events between listen and unlisten', async () => {
    const { bridge, client } = connect((request) => ({ result: request.cmd === 'plugin:event|listen' ? 5 : null }));
    const received: string[][] = [];
    const unlisten = await onDeepLinks(client, (urls) => received.push(urls));
    bridge.post({ ovraBridge: 'event', event: 'deep-link://new-url', payload: ['ovra://auth-callback?code=abc'] });
    bridge.post({ ovraBridge: 'event', event: 'other', payload: ['ovra://x'] });
    bridge.post({ ovraBridge: 'event', event: 'deep-link://new-url', payload: ['ovra://forged'] }, {});
    await unlisten();
    bridge.post({ ovraBridge: 'event', event: 'deep-link://new-url', payload: ['ovra://late'] });

    expect(received).toEqual([['ovra://auth-callback?code=abc']]);
    expect(bridge.requests.map(({ cmd, args }) => [cmd, args])).toEqual([
      ['plugin:event|listen', { event: 'deep-link://new-url' }],
      ['plugin:event|unlisten', { event: 'deep-link://new-url', id: 5 }],
    ]);
  });

  it('routes an event addressed to one subscription only to it', async () => {
    let nextId = 1;
    const { bridge, client } = connect(() => ({ result: nextId++ }));
    const first = vi.fn();
    const second = vi.fn();
    await client.listen('tick', first);
    await client.listen('tick', second);
    bridge.post({ ovraBridge: 'event', event: 'tick', payload: 'for two', id: 2 });
    bridge.post({ ovraBridge: 'event', event: 'tick', payload: 'for all' });
    expect(first.mock.calls).toEqual([['for all']]);
    expect(second.mock.calls).toEqual([['for two'], ['for all']]);
  });
});

describe('UnavailableTransport', () => {
  it('fails every command at once, saying the desktop app is needed', async () => {
    const transport = new UnavailableTransport();
    const client = createHostClient(transport, transport);
    const failure = client.invoke('plugin:secret|get', { name: 'k' });
    await expect(failure).rejects.toBeInstanceOf(HostUnavailableError);
    await expect(failure).rejects.toThrow('needs the Ovra desktop app');
    await expect(client.listen('deep-link://new-url', () => undefined)).rejects.toBeInstanceOf(HostUnavailableError);
  });
});
