import { describe, expect, it } from 'vitest';
import { HostCancelledError } from './errors';
import { createHostFetch } from './hostFetch';
import { createFakeHttpHost, type FakeResponse } from './testing/fakeHttpHost';

const URL_A = 'https://svc.example/api/items?q=1';
const decoder = new TextDecoder();

function setUp(response: FakeResponse = {}) {
  const host = createFakeHttpHost(() => response);
  return { host, hostFetch: createHostFetch(host.client) };
}

describe('hostFetch request', () => {
  it('sends method, headers and the final URL, and streams a body of several chunks', async () => {
    const { host, hostFetch } = setUp({
      status: 201,
      statusText: 'Created',
      url: 'https://svc.example/api/items/7',
      headers: [
        ['content-type', 'application/json'],
        ['x-trace', 'abc'],
      ],
      chunks: ['{"id":', '7,"name":"caf', new Uint8Array([0xc3, 0xa9]), '"}'],
    });
    const response = await hostFetch(URL_A, {
      method: 'post',
      headers: [
        ['Authorization', 'Bearer t'],
        ['X-Mode', 'a'],
      ],
      body: JSON.stringify({ a: 1 }),
    });

    const [request] = host.requests;
    expect(request?.method).toBe('POST');
    expect(request?.url).toBe(URL_A);
    expect(request?.headers).toEqual(
      expect.arrayContaining([
        ['authorization', 'Bearer t'],
        ['x-mode', 'a'],
        ['content-type', 'text/plain;charset=UTF-8'],
      ]),
    );
    expect(decoder.decode(request?.body ?? undefined)).toBe('{"a":1}');

    expect(response.status).toBe(201);
    expect(response.statusText).toBe('Created');
    expect(response.ok).toBe(true);
    expect(response.headers.get('x-trace')).toBe('abc');
    expect(response.url).toBe('https://svc.example/api/items/7');
    expect(response.redirected).toBe(true);
    expect(await response.json()).toEqual({ id: 7, name: 'café' });
    const reads = host.commandNames().filter((cmd) => cmd === 'plugin:http|fetch_read_body');
    expect(reads).toHaveLength(5);
  });

  it('hands the reader each chunk as it arrives', async () => {
    const { hostFetch } = setUp({ chunks: ['one', 'two', 'three'] });
    const reader = (await hostFetch(URL_A)).body!.getReader();
    const seen: string[] = [];
    for (let step = await reader.read(); !step.done; step = await reader.read()) seen.push(decoder.decode(step.value));
    expect(seen).toEqual(['one', 'two', 'three']);
  });

  it('keeps the request URL and redirected false when the host followed no redirect', async () => {
    const { hostFetch } = setUp({ chunks: [] });
    const response = await hostFetch(URL_A);
    expect(response.url).toBe(URL_A);
    expect(response.redirected).toBe(false);
    expect(await response.text()).toBe('');
  });

  it.each([
    [
      'URLSearchParams',
      () => new URLSearchParams({ q: 'a b' }),
      'q=a+b',
      'application/x-www-form-urlencoded;charset=UTF-8',
    ],
    ['Blob', () => new Blob(['blob-bytes'], { type: 'application/epub+zip' }), 'blob-bytes', 'application/epub+zip'],
    ['Uint8Array view', () => new Uint8Array([0, 104, 105, 0]).subarray(1, 3), 'hi', null],
    ['ArrayBuffer', () => new TextEncoder().encode('raw').buffer, 'raw', null],
    [
      'FormData',
      () => {
        const form = new FormData();
        form.set('field', 'v');
        return form;
      },
      'name="field"',
      'multipart/form-data; boundary=',
    ],
  ] as const)('sends a %s body as bytes with its implied content type', async (_name, makeBody, text, type) => {
    const { host, hostFetch } = setUp();
    await hostFetch(URL_A, { method: 'PUT', body: makeBody() as BodyInit });
    const [request] = host.requests;
    expect(decoder.decode(request?.body ?? undefined)).toContain(text);
    const contentType = request?.headers.find(([name]) => name === 'content-type')?.[1] ?? null;
    if (type === null) expect(contentType).toBeNull();
    else expect(contentType).toContain(type);
  });

  it('keeps a content type the caller set over the implied one', async () => {
    const { host, hostFetch } = setUp();
    await hostFetch(URL_A, { method: 'POST', body: '{}', headers: { 'Content-Type': 'application/json' } });
    expect(host.requests[0]?.headers).toContainEqual(['content-type', 'application/json']);
  });

  it.each([
    ['a relative path', '/api/x'],
    ['a file URL', 'file:///etc/passwd'],
  ])('refuses %s without asking the host', async (_name, url) => {
    const { host, hostFetch } = setUp();
    await expect(hostFetch(url)).rejects.toThrow(TypeError);
    expect(host.calls).toEqual([]);
  });
});

describe('hostFetch null-body statuses', () => {
  it.each([101, 103, 204, 205, 304])('status %i has a null body and releases the host body', async (status) => {
    const { host, hostFetch } = setUp({ status, chunks: ['ignored'] });
    const response = await hostFetch(URL_A);
    expect(response.status).toBe(status);
    expect(response.body).toBeNull();
    expect(host.commandNames()).toContain('plugin:http|fetch_cancel_body');
    expect(host.commandNames()).not.toContain('plugin:http|fetch_read_body');
  });

  it('reports a 404 with its body and ok false', async () => {
    const { hostFetch } = setUp({ status: 404, statusText: 'Not Found', chunks: ['missing'] });
    const response = await hostFetch(URL_A);
    expect([response.ok, await response.text()]).toEqual([false, 'missing']);
  });
});

describe('hostFetch abort', () => {
  it('rejects an already aborted signal before reaching the host', async () => {
    const { host, hostFetch } = setUp();
    const controller = new AbortController();
    controller.abort();
    await expect(hostFetch(URL_A, { signal: controller.signal })).rejects.toThrow(HostCancelledError);
    expect(host.calls).toEqual([]);
  });

  it('cancels the request when aborted while the host creates it', async () => {
    const { host, hostFetch } = setUp();
    const gate = host.hold('plugin:http|fetch');
    const controller = new AbortController();
    const pending = hostFetch(URL_A, { signal: controller.signal });
    await gate.arrived;
    controller.abort();
    await expect(pending).rejects.toThrow(HostCancelledError);
    gate.release();
    await expect.poll(() => host.commandNames()).toContain('plugin:http|fetch_cancel');
    expect(host.commandNames()).not.toContain('plugin:http|fetch_send');
  });

  it('cancels the request and rejects at once when aborted during send', async () => {
    const { host, hostFetch } = setUp({ chunks: ['x'] });
    const gate = host.hold('plugin:http|fetch_send');
    const controller = new AbortController();
    const pending = hostFetch(URL_A, { signal: controller.signal });
    await gate.arrived;
    controller.abort();
    await expect(pending).rejects.toThrow(HostCancelledError);
    const cancel = host.calls.find((call) => call.cmd === 'plugin:http|fetch_cancel');
    const fetchRid = host.calls.find((call) => call.cmd === 'plugin:http|fetch_send')?.args.rid;
    expect(cancel?.args).toEqual({ rid: fetchRid });
    gate.release();
    // The response the host still produced is dropped, not left waiting.
    await expect.poll(() => host.commandNames()).toContain('plugin:http|fetch_cancel_body');
  });

  it('cancels the body and errors the stream when aborted while reading', async () => {
    const { host, hostFetch } = setUp({ chunks: ['first', 'second'] });
    const controller = new AbortController();
    const response = await hostFetch(URL_A, { signal: controller.signal });
    const reader = response.body!.getReader();
    expect(decoder.decode((await reader.read()).value)).toBe('first');
    const gate = host.hold('plugin:http|fetch_read_body');
    const next = reader.read();
    await gate.arrived;
    controller.abort();
    await expect(next).rejects.toThrow(HostCancelledError);
    gate.release();
    const bodyRid = host.calls.find((call) => call.cmd === 'plugin:http|fetch_read_body')?.args.rid;
    expect(host.calls.filter((call) => call.cmd === 'plugin:http|fetch_cancel_body')).toEqual([
      { cmd: 'plugin:http|fetch_cancel_body', args: { rid: bodyRid } },
    ]);
  });

  it('drops the host body when the reader cancels, and ignores a later abort', async () => {
    const { host, hostFetch } = setUp({ chunks: ['a', 'b'] });
    const controller = new AbortController();
    const response = await hostFetch(URL_A, { signal: controller.signal });
    await response.body!.cancel();
    controller.abort();
    expect(host.commandNames().filter((cmd) => cmd === 'plugin:http|fetch_cancel_body')).toHaveLength(1);
  });
});
