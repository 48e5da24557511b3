// An ordinary fetch built on the host's HTTP client, which is not bound by
// the webview's cross-origin rules. The body streams in chunks read on
// demand; an abort signal cancels the request or the body in the host.
import {
  BODY_END_FLAG,
  HostCommand,
  type HeaderPairs,
  type HttpClientConfig,
  type HttpFetchSendResult,
} from '../../core/hostCommands';
import type { HostClient } from './client';
import { HostCancelledError } from './errors';

export interface HostFetchInit extends RequestInit {
  maxRedirections?: number;
  connectTimeout?: number;
  proxy?: unknown;
  danger?: HttpClientConfig['danger'];
}

export type HostFetch = (input: string, init?: HostFetchInit) => Promise<Response>;

// Statuses whose responses never carry a body.
export const NULL_BODY_STATUSES: ReadonlySet<number> = new Set([101, 103, 204, 205, 304]);

type HttpClient = Pick<HostClient, 'invoke' | 'fetchBlob' | 'upload'>;

function toHeaderPairs(headers: Headers): HeaderPairs {
  const pairs: HeaderPairs = [];
  headers.forEach((value, name) => {
    pairs.push([name, value]);
  });
  return pairs;
}

// Reads any fetch body into bytes and the content type it implies, so Blobs,
// form data and streams reach the host as plain bytes.
async function readRequestBody(
  body: BodyInit | null | undefined,
): Promise<{ bytes: Uint8Array | null; type: string | null }> {
  if (body === null || body === undefined) return { bytes: null, type: null };
  if (body instanceof ArrayBuffer) return { bytes: new Uint8Array(body.slice(0)), type: null };
  if (ArrayBuffer.isView(body)) {
    return {
      bytes: new Uint8Array(body.buffer.slice(body.byteOffset, body.byteOffset + body.byteLength) as ArrayBuffer),
      type: null,
    };
  }
  const packed = new Response(body);
  return { bytes: new Uint8Array(await packed.arrayBuffer()), type: packed.headers.get('content-type') };
}

function resolveRequestUrl(input: unknown): string {
  if (typeof input !== 'string') throw new TypeError('The host HTTP client takes a URL string');
  const url = new URL(input);
  if (url.protocol !== 'http:' && url.protocol !== 'https:') {
    throw new TypeError(`The host HTTP client only fetches http and https URLs: ${url.protocol}`);
  }
  return url.href;
}

// Makes the Response the page expects. The constructor rejects informational
// statuses and invalid reason phrases and leaves `url` empty, so those are
// set on the instance.
function buildResponse(
  body: ReadableStream<Uint8Array> | null,
  status: number,
  statusText: string,
  headers: HeaderPairs,
  url: string,
  requestUrl: string,
): Response {
  const responseHeaders = new Headers();
  for (const [name, value] of headers) {
    try {
      responseHeaders.append(name, value);
    } catch {
      // A header the platform cannot represent is dropped, as a browser would.
    }
  }
  const informational = status < 200;
  const reason = /^[\t\x20-\x7e\x80-\xff]*$/.test(statusText) ? statusText : '';
  const response = new Response(body, {
    status: informational ? 200 : status,
    statusText: reason,
    headers: responseHeaders,
  });
  if (informational) {
    Object.defineProperty(response, 'status', { value: status });
    Object.defineProperty(response, 'ok', { value: false });
  }
  const finalUrl = url || requestUrl;
  Object.defineProperty(response, 'url', { value: finalUrl });
  Object.defineProperty(response, 'redirected', { value: finalUrl !== requestUrl });
  return response;
}

// Rejects with a HostCancelledError as soon as the signal aborts.
function abortPromise(
  signal: AbortSignal | null | undefined,
  onAbort: () => void,
): { promise: Promise<never>; dispose(): void } {
  let dispose = () => undefined as void;
  const promise = new Promise<never>((_, reject) => {
    if (!signal) return;
    const listener = () => {
      onAbort();
      reject(new HostCancelledError());
    };
    signal.addEventListener('abort', listener, { once: true });
    dispose = () => signal.removeEventListener('abort', listener);
  });
  promise.catch(() => undefined);
  return { promise, dispose: () => dispose() };
}

export function createHostFetch(client: HttpClient): HostFetch {
  const cancel = (cmd: typeof HostCommand.HttpFetchCancel | typeof HostCommand.HttpFetchCancelBody, rid: number) => {
    // The request is over for the caller either way; a failed cancel only
    // means the host had already finished it.
    client.invoke(cmd, { rid }).catch(() => undefined);
  };

  return async function hostFetch(input: string, init: HostFetchInit = {}): Promise<Response> {
    const signal = init.signal;
    if (signal?.aborted) throw new HostCancelledError();
    const url = resolveRequestUrl(input);
    const method = (init.method ?? 'GET').toUpperCase();
    const headers = new Headers(init.headers);
    const body = await readRequestBody(init.body);
    if (body.type && !headers.has('content-type')) headers.set('content-type', body.type);

    // One abort listener covers the whole request: before the host knows it,
    // the request is cancelled as soon as its id arrives; once it is known,
    // at once.
    let rid: number | null = null;
    let sent = false;
    const aborting = abortPromise(signal, () => {
      if (rid !== null && !sent) cancel(HostCommand.HttpFetchCancel, rid);
    });
    let reply: HttpFetchSendResult;
    try {
      const data =
        body.bytes && body.bytes.byteLength > 0
          ? { blob: await Promise.race([client.upload(body.bytes), aborting.promise]) }
          : null;
      const clientConfig: HttpClientConfig = { method, url, headers: toHeaderPairs(headers), data };
      if (init.maxRedirections !== undefined) clientConfig.maxRedirections = init.maxRedirections;
      if (init.connectTimeout !== undefined) clientConfig.connectTimeout = init.connectTimeout;
      if (init.proxy !== undefined) clientConfig.proxy = init.proxy;
      if (init.danger !== undefined) clientConfig.danger = init.danger;

      const created = client.invoke(HostCommand.HttpFetch, { clientConfig }).then((id) => {
        rid = id;
        if (signal?.aborted) cancel(HostCommand.HttpFetchCancel, id);
        return id;
      });
      const id = await Promise.race([created, aborting.promise]);
      const sending = client.invoke(HostCommand.HttpFetchSend, { rid: id });
      // A response that arrives after the caller gave up still holds a body
      // in the host; drop it.
      sending.then(
        (late) => signal?.aborted && cancel(HostCommand.HttpFetchCancelBody, late.rid),
        () => undefined,
      );
      reply = await Promise.race([sending, aborting.promise]);
      sent = true;
    } finally {
      aborting.dispose();
    }

    const bodyRid = reply.rid;
    const sentUrl = reply.url;
    if (NULL_BODY_STATUSES.has(reply.status)) {
      cancel(HostCommand.HttpFetchCancelBody, bodyRid);
      return buildResponse(null, reply.status, reply.statusText, reply.headers, sentUrl, url);
    }
    const stream = createBodyStream(client, bodyRid, signal, () => cancel(HostCommand.HttpFetchCancelBody, bodyRid));
    return buildResponse(stream, reply.status, reply.statusText, reply.headers, sentUrl, url);
  };
}

function createBodyStream(
  client: HttpClient,
  rid: number,
  signal: AbortSignal | null | undefined,
  cancelBody: () => void,
): ReadableStream<Uint8Array> {
  let finished = false;
  let aborting: ReturnType<typeof abortPromise> | null = null;
  const finish = () => {
    finished = true;
    aborting?.dispose();
  };

  return new ReadableStream<Uint8Array>({
    start(controller) {
      aborting = abortPromise(signal, () => {
        if (finished) return;
        finish();
        cancelBody();
        controller.error(new HostCancelledError());
      });
    },
    async pull(controller) {
      // Some chunks carry only the flag byte; keep reading until there is
      // data or the end so the reader is never handed an empty chunk.
      while (!finished) {
        const ref = await client.invoke(HostCommand.HttpFetchReadBody, { rid });
        if (finished) return;
        const chunk = await client.fetchBlob(ref.blob);
        if (finished) return;
        if (chunk.byteLength === 0) {
          finish();
          cancelBody();
          throw new TypeError('The host sent a body chunk without its flag byte');
        }
        const data = chunk.subarray(0, chunk.byteLength - 1);
        if (chunk[chunk.byteLength - 1] === BODY_END_FLAG) {
          finish();
          if (data.byteLength > 0) controller.enqueue(data);
          controller.close();
          return;
        }
        if (data.byteLength > 0) {
          controller.enqueue(data);
          return;
        }
      }
    },
    cancel() {
      if (finished) return;
      finish();
      cancelBody();
    },
  });
}
