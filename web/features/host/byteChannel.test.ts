// @vitest-environment happy-dom
import { describe, expect, it, vi } from 'vitest';
import { ByteChannel, ByteChannelUnavailableError, resolveByteChannelUrl } from './byteChannel';
import { PostMessageTransport } from './transport';

const URL_OK = `ws://127.0.0.1:41234/bytes/${'5'.repeat(32)}`;
const tokenA = 'a'.repeat(32);
const tokenB = 'b'.repeat(32);

// A socket the test drives: it records what the page sends and lets the
// test open, answer and close it.
class FakeSocket {
  binaryType = 'blob';
  sent: string[] = [];
  onopen: (() => void) | null = null;
  onmessage: ((event: { data: unknown }) => void) | null = null;
  onclose: (() => void) | null = null;
  closed = false;
  constructor(readonly url: string) {}
  send(text: string) {
    this.sent.push(text);
  }
  close() {
    this.closed = true;
  }
  open() {
    this.onopen?.();
  }
  answer(token: string, status: number, bytes: number[] = []) {
    const frame = new Uint8Array(33 + bytes.length);
    frame.set(new TextEncoder().encode(token));
    frame[32] = status;
    frame.set(bytes, 33);
    this.onmessage?.({ data: frame.buffer });
  }
  hangUp() {
    this.onclose?.();
  }
}

function setUp(locate: () => Promise<string> = async () => URL_OK) {
  const sockets: FakeSocket[] = [];
  const channel = new ByteChannel(locate, (url) => {
    const socket = new FakeSocket(url);
    sockets.push(socket);
    queueMicrotask(() => socket.open());
    return socket as unknown as WebSocket;
  });
  return { channel, sockets };
}

describe('ByteChannel', () => {
  it('asks by token over one socket and matches answers that come back in any order', async () => {
    const { channel, sockets } = setUp();
    const first = channel.fetch(tokenA);
    const second = channel.fetch(tokenB);
    await vi.waitFor(() => expect(sockets[0]?.sent).toEqual([tokenA, tokenB]));
    expect(sockets).toHaveLength(1);
    expect(sockets[0]?.binaryType).toBe('arraybuffer');
    // Strangers' frames and short ones are ignored.
    sockets[0]?.answer('c'.repeat(32), 0, [9]);
    sockets[0]?.onmessage?.({ data: new ArrayBuffer(10) });
    sockets[0]?.answer(tokenB, 0, [4, 5]);
    sockets[0]?.answer(tokenA, 0, [1, 2, 3]);
    await expect(second).resolves.toEqual(new Uint8Array([4, 5]));
    await expect(first).resolves.toEqual(new Uint8Array([1, 2, 3]));
  });

  it.each([
    [1, 'no such bytes'],
    [7, 'unknown status'],
  ])('rejects a read answered with status %i', async (status, message) => {
    const { channel, sockets } = setUp();
    const read = channel.fetch(tokenA);
    await vi.waitFor(() => expect(sockets[0]?.sent).toHaveLength(1));
    sockets[0]?.answer(tokenA, status);
    await expect(read).rejects.toThrow(message);
  });

  it('fails what is waiting when the socket closes, and opens a new one for the next read', async () => {
    const { channel, sockets } = setUp();
    const lost = channel.fetch(tokenA);
    await vi.waitFor(() => expect(sockets[0]?.sent).toHaveLength(1));
    sockets[0]?.hangUp();
    await expect(lost).rejects.toThrow('closed while bytes were on the way');
    const next = channel.fetch(tokenB);
    await vi.waitFor(() => expect(sockets[1]?.sent).toEqual([tokenB]));
    sockets[1]?.answer(tokenB, 0, [1]);
    await expect(next).resolves.toEqual(new Uint8Array([1]));
  });

  it('reports a channel that cannot be located or opened as unavailable', async () => {
    const refused = new ByteChannel(
      async () => URL_OK,
      (url) => {
        const socket = new FakeSocket(url);
        queueMicrotask(() => socket.hangUp());
        return socket as unknown as WebSocket;
      },
    );
    await expect(refused.fetch(tokenA)).rejects.toBeInstanceOf(ByteChannelUnavailableError);
    const { channel } = setUp(() => Promise.reject(new Error('Unknown command')));
    await expect(channel.fetch(tokenA)).rejects.toBeInstanceOf(ByteChannelUnavailableError);
  });

  it('accepts only the host loopback address with a secret path', () => {
    expect(resolveByteChannelUrl({ url: URL_OK })).toBe(URL_OK);
    for (const url of [
      `ws://localhost:41234/bytes/${'5'.repeat(32)}`,
      `wss://127.0.0.1:41234/bytes/${'5'.repeat(32)}`,
      `ws://127.0.0.1:99999/bytes/${'5'.repeat(32)}`,
      `ws://127.0.0.1:41234/bytes/${'5'.repeat(31)}`,
      `ws://127.0.0.1:41234/other/${'5'.repeat(32)}`,
      `ws://evil.example/?ws://127.0.0.1:1/bytes/${'5'.repeat(32)}`,
    ]) {
      expect(() => resolveByteChannelUrl({ url }), url).toThrow('invalid byte channel');
    }
    expect(() => resolveByteChannelUrl(null)).toThrow('invalid byte channel');
  });
});

describe('PostMessageTransport with a byte channel', () => {
  it('reads over the channel, and takes the scheme for good once the channel is unavailable', async () => {
    const pageFetch = vi.fn<typeof fetch>(async () => new Response(new Uint8Array([7])));
    const sockets: FakeSocket[] = [];
    let channelUrl: unknown = { url: URL_OK };
    const win = window;
    const reply = (event: MessageEvent) => {
      const data = event.data as { ovraBridge?: string; id?: number; cmd?: string };
      if (data?.ovraBridge !== 'request') return;
      const answer = { ovraBridge: 'reply', id: data.id, ok: true, result: channelUrl };
      win.dispatchEvent(new MessageEvent('message', { data: answer, source: win, origin: location.origin }));
    };
    win.addEventListener('message', reply);
    const transport = new PostMessageTransport({
      win,
      fetch: pageFetch,
      openSocket: (url) => {
        const socket = new FakeSocket(url);
        sockets.push(socket);
        queueMicrotask(() => socket.open());
        return socket as unknown as WebSocket;
      },
    });
    try {
      const read = transport.fetchBlob(tokenA);
      await vi.waitFor(() => expect(sockets[0]?.sent).toEqual([tokenA]));
      sockets[0]?.answer(tokenA, 0, [1, 2]);
      await expect(read).resolves.toEqual(new Uint8Array([1, 2]));
      expect(pageFetch).not.toHaveBeenCalled();

      // A read the channel lost is an error, not a second try elsewhere:
      // the host may already have handed the bytes out.
      const lost = transport.fetchBlob(tokenB);
      await vi.waitFor(() => expect(sockets[0]?.sent).toHaveLength(2));
      sockets[0]?.answer(tokenB, 1);
      await expect(lost).rejects.toThrow('no such bytes');
      expect(pageFetch).not.toHaveBeenCalled();

      sockets[0]?.hangUp();
      channelUrl = { url: 'ws://attacker.example/bytes' };
      await expect(transport.fetchBlob(tokenA)).resolves.toEqual(new Uint8Array([7]));
      await expect(transport.fetchBlob(tokenB)).resolves.toEqual(new Uint8Array([7]));
      expect(pageFetch.mock.calls.map(([input]) => input)).toEqual([
        `/__bridge/blob/${tokenA}`,
        `/__bridge/blob/${tokenB}`,
      ]);
      expect(sockets).toHaveLength(1);
    } finally {
      win.removeEventListener('message', reply);
      transport.destroy();
    }
  });
});
