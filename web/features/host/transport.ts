// The one channel between the page and the desktop host.
//
// Commands are window messages answered by the host's bridge script, which
// lives in an isolated script world of the top frame; bytes travel over the
// host's byte channel or by fetch from the app's own scheme, never as JSON
// arrays of numbers.
import { ByteChannel, ByteChannelUnavailableError, isChannelToken, resolveByteChannelUrl } from './byteChannel';
import { HostError, HostUnavailableError } from './errors';

export interface HostTransport {
  invoke(cmd: string, args: unknown): Promise<unknown>;
  fetchBlob(token: string): Promise<Uint8Array>;
  upload(bytes: ArrayBuffer | Uint8Array): Promise<string>;
}

export interface HostEventMessage {
  event: string;
  payload: unknown;
  // Set when the host addresses one subscription rather than all of them.
  id?: number;
}

export interface HostEventSource {
  subscribe(handler: (message: HostEventMessage) => void): () => void;
}

// The largest upload token reply the page reads back (it is a short JSON).
const MAX_UPLOAD_REPLY_BYTES = 4096;

type BridgeWindow = Pick<Window, 'postMessage' | 'addEventListener' | 'removeEventListener' | 'location' | 'fetch'>;

interface Pending {
  cmd: string;
  resolve(value: unknown): void;
  reject(error: Error): void;
}

// Ids are unique within the page, so several transports can share a window
// without taking each other's replies.
let nextRequestId = 1;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null;
}

function resolveHostErrorReply(raw: unknown, cmd: string): HostError {
  const error = isRecord(raw) ? raw : {};
  const code = typeof error.code === 'string' && error.code !== '' ? error.code : 'unknown';
  const message =
    typeof error.message === 'string' && error.message !== '' ? error.message : `Host command ${cmd} failed`;
  return new HostError(code, message.slice(0, 2000), cmd);
}

export interface PostMessageTransportOptions {
  win?: BridgeWindow;
  fetch?: typeof fetch;
  // Reads parked bytes over the host's byte channel, opening sockets with
  // this; without it every read takes the scheme.
  openSocket?: (url: string) => WebSocket;
}

export class PostMessageTransport implements HostTransport, HostEventSource {
  readonly #win: BridgeWindow;
  readonly #fetch: typeof fetch;
  readonly #origin: string;
  readonly #pending = new Map<number, Pending>();
  readonly #eventHandlers = new Set<(message: HostEventMessage) => void>();
  #channel: ByteChannel | null = null;

  constructor(options: PostMessageTransportOptions = {}) {
    this.#win = options.win ?? window;
    const pageFetch = options.fetch ?? this.#win.fetch;
    // Keep the page's own fetch: the host routing may replace window.fetch.
    this.#fetch = (input, init) => pageFetch.call(this.#win, input, init);
    this.#origin = this.#win.location.origin;
    this.#win.addEventListener('message', this.#onMessage);
    if (options.openSocket) {
      const locate = () => this.invoke('plugin:bridge|byte_channel', {}).then(resolveByteChannelUrl);
      this.#channel = new ByteChannel(locate, options.openSocket);
    }
  }

  // Stops listening and fails whatever is still waiting for the host.
  destroy(): void {
    this.#win.removeEventListener('message', this.#onMessage);
    for (const [id, pending] of this.#pending) {
      this.#pending.delete(id);
      pending.reject(new HostError('closed', `Host command ${pending.cmd} was abandoned`, pending.cmd));
    }
    this.#eventHandlers.clear();
    this.#channel?.close();
    this.#channel = null;
  }

  invoke(cmd: string, args: unknown): Promise<unknown> {
    const id = nextRequestId++;
    return new Promise((resolve, reject) => {
      this.#pending.set(id, { cmd, resolve, reject });
      try {
        // An opaque origin cannot be named as a target; "/" means our own.
        const target = this.#origin === 'null' ? '/' : this.#origin;
        this.#win.postMessage({ ovraBridge: 'request', id, cmd, args: args ?? {} }, target);
      } catch (cause) {
        this.#pending.delete(id);
        reject(cause instanceof Error ? cause : new Error(String(cause)));
      }
    });
  }

  subscribe(handler: (message: HostEventMessage) => void): () => void {
    this.#eventHandlers.add(handler);
    return () => this.#eventHandlers.delete(handler);
  }

  async fetchBlob(token: string): Promise<Uint8Array> {
    if (this.#channel && isChannelToken(token)) {
      try {
        return await this.#channel.fetch(token);
      } catch (error) {
        // A channel that never opened (an older host, a refused socket)
        // leaves the scheme for good; a failed read is the caller's error.
        if (!(error instanceof ByteChannelUnavailableError)) throw error;
        this.#channel = null;
      }
    }
    const response = await this.#fetch(`/__bridge/blob/${encodeURIComponent(token)}`);
    if (!response.ok) {
      throw new HostError('blob', `Reading host bytes failed with status ${response.status}`);
    }
    return new Uint8Array(await response.arrayBuffer());
  }

  async upload(bytes: ArrayBuffer | Uint8Array): Promise<string> {
    // Never a Blob, File or FormData: reading those bodies crashes the host.
    const response = await this.#fetch('/__bridge/upload', { method: 'POST', body: bytes as BodyInit });
    const text = await response.text();
    if (!response.ok) throw new HostError('upload', `Sending bytes to the host failed with status ${response.status}`);
    let reply: unknown;
    try {
      reply = text.length <= MAX_UPLOAD_REPLY_BYTES ? JSON.parse(text) : null;
    } catch {
      reply = null;
    }
    const token = isRecord(reply) ? reply.blob : undefined;
    if (typeof token !== 'string' || token === '') throw new HostError('upload', 'The host returned no upload token');
    return token;
  }

  readonly #onMessage = (event: MessageEvent): void => {
    // Only our own window speaks for the host: frames and other windows
    // cannot answer commands or inject events.
    if (event.source !== this.#win || event.origin !== this.#origin) return;
    const data: unknown = event.data;
    if (!isRecord(data)) return;
    if (data.ovraBridge === 'reply') this.#onReply(data);
    else if (data.ovraBridge === 'event') this.#onEvent(data);
  };

  #onReply(data: Record<string, unknown>): void {
    const id = data.id;
    if (typeof id !== 'number') return;
    const pending = this.#pending.get(id);
    if (!pending) return;
    this.#pending.delete(id);
    if (data.ok === true) pending.resolve(data.result);
    else pending.reject(resolveHostErrorReply(data.error, pending.cmd));
  }

  #onEvent(data: Record<string, unknown>): void {
    if (typeof data.event !== 'string') return;
    const message: HostEventMessage = { event: data.event, payload: data.payload };
    if (typeof data.id === 'number') message.id = data.id;
    for (const handler of [...this.#eventHandlers]) handler(message);
  }
}

// The plain-browser build: every command fails at once instead of waiting
// for a reply that never comes.
export class UnavailableTransport implements HostTransport, HostEventSource {
  invoke(cmd: string): Promise<unknown> {
    return Promise.reject(new HostUnavailableError(cmd));
  }
  fetchBlob(): Promise<Uint8Array> {
    return Promise.reject(new HostUnavailableError('blob download'));
  }
  upload(): Promise<string> {
    return Promise.reject(new HostUnavailableError('blob upload'));
  }
  subscribe(): () => void {
    return () => undefined;
  }
}
