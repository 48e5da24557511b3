// The one channel between the page and the desktop host.
//
// Commands are window messages answered by the host's bridge script, which
// lives in an isolated script world of the top frame; bytes travel over the
// host's byte channel or by fetch from the app's own scheme, never as JSON
// arrays of numbers.
import { HostCommand, resolveHostResult } from '../../core/hostCommands';
import { BRIDGE_FIELDS as F, BRIDGE_KINDS, BRIDGE_PATHS, BRIDGE_TAG } from '../../core/hostProtocol.generated';
import { ByteChannel, ByteChannelUnavailableError, isChannelToken, resolveByteChannelUrl } from './byteChannel';
import { CLIENT_ERROR_CODES, HostError, HostUnavailableError, hostErrorForCode } from './errors';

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
  const rawCode = error[F.code];
  const rawMessage = error[F.message];
  const code = typeof rawCode === 'string' && rawCode !== '' ? rawCode : CLIENT_ERROR_CODES.unknown;
  const message = typeof rawMessage === 'string' && rawMessage !== '' ? rawMessage : `Host command ${cmd} failed`;
  return hostErrorForCode(code, message.slice(0, 2000), cmd);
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
      const cmd = HostCommand.BridgeByteChannel;
      const locate = () => this.invoke(cmd, {}).then((raw) => resolveByteChannelUrl(resolveHostResult(cmd, raw)));
      this.#channel = new ByteChannel(locate, options.openSocket);
    }
  }

  // Stops listening and fails whatever is still waiting for the host.
  destroy(): void {
    this.#win.removeEventListener('message', this.#onMessage);
    for (const [id, pending] of this.#pending) {
      this.#pending.delete(id);
      pending.reject(
        new HostError(CLIENT_ERROR_CODES.closed, `Host command ${pending.cmd} was abandoned`, pending.cmd),
      );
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
        const request = { [BRIDGE_TAG]: BRIDGE_KINDS.request, [F.id]: id, [F.cmd]: cmd, [F.args]: args ?? {} };
        this.#win.postMessage(request, target);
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
    const response = await this.#fetch(`${BRIDGE_PATHS.blob}${encodeURIComponent(token)}`);
    if (!response.ok) {
      throw new HostError(CLIENT_ERROR_CODES.blob, `Reading host bytes failed with status ${response.status}`);
    }
    return new Uint8Array(await response.arrayBuffer());
  }

  async upload(bytes: ArrayBuffer | Uint8Array): Promise<string> {
    // Never a Blob, File or FormData: reading those bodies crashes the host.
    const response = await this.#fetch(BRIDGE_PATHS.upload, { method: 'POST', body: bytes as BodyInit });
    const text = await response.text();
    if (!response.ok) {
      throw new HostError(CLIENT_ERROR_CODES.upload, `Sending bytes to the host failed with status ${response.status}`);
    }
    let reply: unknown;
    try {
      reply = text.length <= MAX_UPLOAD_REPLY_BYTES ? JSON.parse(text) : null;
    } catch {
      reply = null;
    }
    const token = isRecord(reply) ? reply.blob : undefined;
    if (typeof token !== 'string' || token === '') {
      throw new HostError(CLIENT_ERROR_CODES.upload, 'The host returned no upload token');
    }
    return token;
  }

  readonly #onMessage = (event: MessageEvent): void => {
    // Only our own window speaks for the host: frames and other windows
    // cannot answer commands or inject events.
    if (event.source !== this.#win || event.origin !== this.#origin) return;
    const data: unknown = event.data;
    if (!isRecord(data)) return;
    if (data[BRIDGE_TAG] === BRIDGE_KINDS.reply) this.#onReply(data);
    else if (data[BRIDGE_TAG] === BRIDGE_KINDS.event) this.#onEvent(data);
  };

  #onReply(data: Record<string, unknown>): void {
    const id = data[F.id];
    if (typeof id !== 'number') return;
    const pending = this.#pending.get(id);
    if (!pending) return;
    this.#pending.delete(id);
    if (data[F.ok] === true) pending.resolve(data[F.result]);
    else pending.reject(resolveHostErrorReply(data[F.error], pending.cmd));
  }

  #onEvent(data: Record<string, unknown>): void {
    const event = data[F.event];
    if (typeof event !== 'string') return;
    const message: HostEventMessage = { event, payload: data[F.payload] };
    const id = data[F.id];
    if (typeof id === 'number') message.id = id;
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
