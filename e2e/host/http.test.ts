// The host's HTTP client against a loopback stand-in for the web service:
// the response head, redirects, bodies streamed in pieces as bytes, request
// bodies uploaded as bytes, cancellation and the allow-list.

import { createHash } from 'node:crypto';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { AppSession } from '../lib/webdriver';
import { DESKTOP, describeWith } from '../lib/requirements';
import { call, INVOKE_IN_PAGE, invoke, makeTempHome, type TempHome } from './lib/hostApp';
import { API_BASE, startLoopbackServer, type LoopbackServer } from './lib/loopbackServer';

interface SendResult {
  status: number;
  statusText: string;
  url: string;
  headers: Array<[string, string]>;
  rid: number;
}

// Helpers defined in the page: one body read as {text, flag}.
const PAGE_HELPERS = `${INVOKE_IN_PAGE}
  globalThis.readChunk = async (rid) => {
    const reply = await ovraInvoke('plugin:http|fetch_read_body', { rid });
    if (!reply.ok) return { error: reply.error };
    const bytes = new Uint8Array(await (await fetch('/__bridge/blob/' + reply.result.blob)).arrayBuffer());
    return { text: new TextDecoder().decode(bytes.subarray(0, bytes.length - 1)), flag: bytes[bytes.length - 1] };
  };`;

describeWith(DESKTOP, 'the host HTTP client', () => {
  let home: TempHome;
  let app: AppSession;
  let server: LoopbackServer;

  const config = (url: string, extra: Record<string, unknown> = {}) => ({
    clientConfig: { method: 'GET', url, headers: [], data: null, ...extra },
  });
  const open = async (url: string, extra: Record<string, unknown> = {}) => {
    const rid = await call<number>(app, 'plugin:http|fetch', config(url, extra));
    return call<SendResult>(app, 'plugin:http|fetch_send', { rid });
  };
  const readChunk = (rid: number) =>
    app.run<{ text?: string; flag?: number; error?: { code: string; message: string } }>(
      `${PAGE_HELPERS}; return readChunk(args[0]);`,
      rid,
    );

  beforeAll(async () => {
    server = await startLoopbackServer();
    home = makeTempHome();
    app = await AppSession.start({ env: home.env });
  });
  afterAll(async () => {
    await app?.close();
    await server?.close();
    home?.remove();
  });

  it('returns the status, every header and the final URL after redirects', async () => {
    const direct = await open(`${API_BASE}/api/hello`);
    expect(direct).toMatchObject({ status: 201, statusText: 'Made It', url: `${API_BASE}/api/hello` });
    expect(direct.headers).toEqual(
      expect.arrayContaining([
        ['x-test', 'yes'],
        ['x-multi', 'one'],
        ['x-multi', 'two'],
      ]),
    );

    const redirected = await open(`${API_BASE}/api/redirect/2`);
    expect(redirected).toMatchObject({ status: 201, url: `${API_BASE}/api/hello?after=redirects` });

    // With redirects off, the redirect itself is the response.
    const unfollowed = await open(`${API_BASE}/api/redirect/2`, { maxRedirections: 0 });
    expect(unfollowed).toMatchObject({ status: 302, url: `${API_BASE}/api/redirect/2` });
    const limited = await invoke(app, 'plugin:http|fetch_send', {
      rid: await call<number>(app, 'plugin:http|fetch', config(`${API_BASE}/api/redirect/2`, { maxRedirections: 1 })),
    });
    expect(limited).toMatchObject({ ok: false, error: { code: 'network', message: 'Too many redirects' } });
  });

  it('streams a body in pieces as they arrive, then the end flag', async () => {
    const { rid } = await open(`${API_BASE}/api/stream`);
    expect(await readChunk(rid)).toEqual({ text: 'A'.repeat(1000), flag: 0 });
    server.open('stream-1');
    expect(await readChunk(rid)).toEqual({ text: 'B'.repeat(2000), flag: 0 });
    server.open('stream-2');
    let rest = '';
    for (;;) {
      const chunk = await readChunk(rid);
      if (chunk.flag === 1) {
        expect(chunk.text).toBe('');
        break;
      }
      rest += chunk.text;
    }
    expect(rest).toBe('C'.repeat(3000));
  });

  it('hands body bytes to the page over the byte channel, each piece once', async () => {
    const { rid } = await open(`${API_BASE}/api/hang`);
    const outcome = await app.run(
      `${PAGE_HELPERS}
      const channel = await ovraInvoke('plugin:bridge|byte_channel', {});
      const socket = new WebSocket(channel.result.url);
      socket.binaryType = 'arraybuffer';
      await new Promise((opened, failed) => {
        socket.onopen = opened;
        socket.onclose = () => failed(new Error('the byte channel refused the page'));
      });
      const ask = (token) => new Promise((answered) => {
        socket.onmessage = (event) => answered(new Uint8Array(event.data));
        socket.send(token);
      });
      const token = (await ovraInvoke('plugin:http|fetch_read_body', { rid: args[0] })).result.blob;
      const frame = await ask(token);
      const again = await ask(token);
      socket.close();
      await ovraInvoke('plugin:http|fetch_cancel', { rid: args[0] });
      const text = (bytes) => new TextDecoder().decode(bytes);
      return {
        token: text(frame.subarray(0, 32)) === token,
        status: frame[32],
        body: text(frame.subarray(33, frame.length - 1)),
        flag: frame[frame.length - 1],
        again: again[32],
      };`,
      rid,
    );
    expect(outcome).toEqual({ token: true, status: 0, body: 'first', flag: 0, again: 1 });
  });

  it('rejects a body read with "Request cancelled" when the request is cancelled', async () => {
    const { rid } = await open(`${API_BASE}/api/hang`);
    expect(await readChunk(rid)).toEqual({ text: 'first', flag: 0 });
    const outcome = await app.run(
      `${PAGE_HELPERS}
      const reading = ovraInvoke('plugin:http|fetch_read_body', { rid: args[0] });
      await ovraInvoke('plugin:http|fetch_cancel', { rid: args[0] });
      const reply = await reading;
      return { ok: reply.ok, error: reply.error };`,
      rid,
    );
    expect(outcome).toEqual({ ok: false, error: { code: 'cancelled', message: 'Request cancelled' } });
    // The body is gone with the request.
    expect(await readChunk(rid)).toMatchObject({ error: { code: 'not_found' } });
  });

  it('sends a request body uploaded as bytes, once', async () => {
    const size = 3 * 1024 * 1024 + 17;
    const expected = createHash('sha256')
      .update(Buffer.from(Array.from({ length: size }, (_, i) => (i * 31) & 0xff)))
      .digest('hex');
    const token = await app.run<string>(
      `const bytes = new Uint8Array(args[0]);
      for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 31) & 0xff;
      const response = await fetch('/__bridge/upload', { method: 'POST', body: bytes.buffer });
      return (await response.json()).blob;`,
      size,
    );
    const headers = [
      ['content-type', 'application/octet-stream'],
      ['authorization', 'Bearer t'],
    ];
    const { rid } = await open(`${API_BASE}/api/echo`, { method: 'POST', headers, data: { blob: token } });
    const chunk = await readChunk(rid);
    expect(JSON.parse(chunk.text ?? '')).toEqual({
      method: 'POST',
      length: size,
      sha256: expected,
      contentType: 'application/octet-stream',
      authorization: 'Bearer t',
    });
    expect(
      await invoke(app, 'plugin:http|fetch', config(`${API_BASE}/api/echo`, { method: 'POST', data: { blob: token } })),
    ).toMatchObject({ ok: false, error: { code: 'invalid_argument' } });
  });

  it('refuses URLs and redirects outside the allow-list, and unsafe options', async () => {
    const refused: Array<[string, Record<string, unknown>, string]> = [
      ['http://127.0.0.1:8788/api/hello', {}, 'not_allowed'],
      ['http://localhost:8787/api/hello', {}, 'not_allowed'],
      ['file:///etc/passwd', {}, 'not_allowed'],
      [`${API_BASE}/api/hello`, { headers: [['host', 'evil.example']] }, 'invalid_argument'],
      [`${API_BASE}/api/hello`, { headers: [['x-bad', 'a\r\nb: c']] }, 'invalid_argument'],
      [`${API_BASE}/api/hello`, { danger: { acceptInvalidCerts: true } }, 'not_allowed'],
    ];
    for (const [url, extra, code] of refused) {
      expect(
        await invoke(app, 'plugin:http|fetch', config(url, extra)),
        `${url} ${JSON.stringify(extra)}`,
      ).toMatchObject({
        ok: false,
        error: { code },
      });
    }
    const rid = await call<number>(app, 'plugin:http|fetch', config(`${API_BASE}/api/away`));
    expect(await invoke(app, 'plugin:http|fetch_send', { rid })).toMatchObject({
      ok: false,
      error: { code: 'not_allowed' },
    });
  });
});
