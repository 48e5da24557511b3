// Parked host bytes over the host's loopback WebSocket. A blob comes back as
// one message instead of the scheme's 8 KiB pieces, several times faster.
//
// The page sends a blob token as text; the host answers with one binary
// message: the token, a status byte (found, or no such blob), then the
// bytes. Answers are matched to requests by token.
import { BYTE_CHANNEL, HOST_ERROR_CODES } from '../../core/hostProtocol.generated';
import { CLIENT_ERROR_CODES, HostError } from './errors';

const { tokenLength: TOKEN_LENGTH, found: FOUND, missing: MISSING, pathPrefix: PATH_PREFIX } = BYTE_CHANNEL;
const TOKEN = new RegExp(`^[0-9a-f]{${TOKEN_LENGTH}}$`);
// Only the host's own loopback server, on the path that carries its secret.
// The prefix is a plain path of letters and slashes, safe inside a pattern.
const CHANNEL_URL = new RegExp(`^ws://127\\.0\\.0\\.1:(\\d{1,5})${PATH_PREFIX}[0-9a-f]{${TOKEN_LENGTH}}$`);
const BLOB = CLIENT_ERROR_CODES.blob;

// The channel could not be opened at all: nothing was asked of it, so the
// bytes can still be read another way.
export class ByteChannelUnavailableError extends HostError {
  override name = 'ByteChannelUnavailableError';
  constructor(reason: string) {
    super(HOST_ERROR_CODES.unavailable, `The byte channel is not available: ${reason}`);
  }
}

export function resolveByteChannelUrl(raw: unknown): string {
  const url = (raw as { url?: unknown } | null)?.url;
  const match = typeof url === 'string' ? CHANNEL_URL.exec(url) : null;
  const port = match ? Number(match[1]) : 0;
  if (!match || port < 1 || port > 65535) throw new HostError(BLOB, 'The host named an invalid byte channel');
  return url as string;
}

export function isChannelToken(token: string): boolean {
  return TOKEN.test(token);
}

type SocketFactory = (url: string) => WebSocket;

interface Waiting {
  resolve(bytes: Uint8Array): void;
  reject(error: Error): void;
}

export class ByteChannel {
  readonly #locate: () => Promise<string>;
  readonly #createSocket: SocketFactory;
  #socket: Promise<WebSocket> | null = null;
  readonly #waiting = new Map<string, Waiting>();

  // locate: asks the host for the channel's address.
  constructor(locate: () => Promise<string>, createSocket: SocketFactory) {
    this.#locate = locate;
    this.#createSocket = createSocket;
  }

  // Rejects when the channel cannot be opened; the caller then takes the
  // scheme instead. Once open, a failure fails only what was waiting.
  async fetch(token: string): Promise<Uint8Array> {
    if (!isChannelToken(token)) throw new HostError(BLOB, 'Not a byte channel token');
    if (this.#waiting.has(token)) throw new HostError(BLOB, 'This blob is already being read');
    const socket = await this.#open();
    return new Promise<Uint8Array>((resolve, reject) => {
      this.#waiting.set(token, { resolve, reject });
      try {
        socket.send(token);
      } catch (cause) {
        this.#waiting.delete(token);
        reject(new HostError(BLOB, `Asking the host for bytes failed: ${String(cause)}`));
      }
    });
  }

  close(): void {
    void this.#socket?.then(
      (socket) => socket.close(),
      () => undefined,
    );
    this.#drop(new HostError(CLIENT_ERROR_CODES.closed, 'The byte channel was closed'));
  }

  #open(): Promise<WebSocket> {
    if (!this.#socket) {
      const opening: Promise<WebSocket> = this.#connect().catch((error: unknown) => {
        if (this.#socket === opening) this.#socket = null;
        throw error instanceof ByteChannelUnavailableError
          ? error
          : new ByteChannelUnavailableError(error instanceof Error ? error.message : String(error));
      });
      this.#socket = opening;
    }
    return this.#socket;
  }

  async #connect(): Promise<WebSocket> {
    const url = await this.#locate();
    return new Promise<WebSocket>((resolve, reject) => {
      const socket = this.#createSocket(url);
      socket.binaryType = 'arraybuffer';
      let opened = false;
      socket.onopen = () => {
        opened = true;
        resolve(socket);
      };
      socket.onmessage = (event: MessageEvent) => this.#onMessage(event.data);
      socket.onclose = () => {
        if (!opened) return reject(new ByteChannelUnavailableError('the connection was refused'));
        // What was asked for is lost with the connection; the next read
        // opens a new one.
        this.#socket = null;
        this.#drop(new HostError(BLOB, 'The byte channel closed while bytes were on the way'));
      };
    });
  }

  #onMessage(data: unknown): void {
    if (!(data instanceof ArrayBuffer) || data.byteLength < TOKEN_LENGTH + 1) return;
    const head = new Uint8Array(data, 0, TOKEN_LENGTH + 1);
    const token = String.fromCharCode(...head.subarray(0, TOKEN_LENGTH));
    const waiting = this.#waiting.get(token);
    if (!waiting) return;
    this.#waiting.delete(token);
    const status = head[TOKEN_LENGTH];
    if (status === FOUND) waiting.resolve(new Uint8Array(data, TOKEN_LENGTH + 1));
    else if (status === MISSING) waiting.reject(new HostError(BLOB, 'The host has no such bytes (used or expired)'));
    else waiting.reject(new HostError(BLOB, 'The host answered with an unknown status'));
  }

  #drop(error: Error): void {
    const waiting = [...this.#waiting.values()];
    this.#waiting.clear();
    for (const { reject } of waiting) reject(error);
  }
}
