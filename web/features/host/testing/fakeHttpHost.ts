// A stand-in for the desktop host's HTTP client in unit tests: it records
// every command and answers from a handler, with gates that hold a step open
// so a test can abort in the middle of it.
import { HostCommand, type HttpClientConfig } from '../../../core/hostCommands';
import { createHostClient, type HostClient } from '../client';
import type { HostEventSource, HostTransport } from '../transport';

export interface FakeRequest {
  method: string;
  url: string;
  headers: Array<[string, string]>;
  body: Uint8Array | null;
}

export interface FakeResponse {
  status?: number;
  statusText?: string;
  url?: string;
  headers?: Array<[string, string]>;
  chunks?: Array<string | Uint8Array>;
}

export interface FakeHttpHost {
  client: HostClient;
  calls: Array<{ cmd: string; args: Record<string, unknown> }>;
  requests: FakeRequest[];
  commandNames(): string[];
  // While set, the named command waits for the gate before answering.
  hold(cmd: string): { arrived: Promise<void>; release(): void };
}

const encoder = new TextEncoder();
const events: HostEventSource = { subscribe: () => () => undefined };

export function createFakeHttpHost(respond: (request: FakeRequest) => FakeResponse): FakeHttpHost {
  const calls: FakeHttpHost['calls'] = [];
  const requests: FakeRequest[] = [];
  const blobs = new Map<string, Uint8Array>();
  const pendingRequests = new Map<number, FakeRequest>();
  const bodies = new Map<number, Uint8Array[]>();
  const gates = new Map<string, { arrived: () => void; wait: Promise<void> }>();
  let nextId = 1;

  const putBlob = (bytes: Uint8Array) => {
    const token = `b${nextId++}`;
    blobs.set(token, bytes);
    return { blob: token };
  };
  const withFlag = (data: Uint8Array, flag: number) => {
    const out = new Uint8Array(data.byteLength + 1);
    out.set(data);
    out[data.byteLength] = flag;
    return out;
  };

  const transport: HostTransport = {
    async invoke(cmd, rawArgs) {
      const args = rawArgs as { rid: number; clientConfig: HttpClientConfig };
      calls.push({ cmd, args: rawArgs as Record<string, unknown> });
      const gate = gates.get(cmd);
      if (gate) {
        gate.arrived();
        await gate.wait;
      }
      switch (cmd) {
        case HostCommand.HttpFetch: {
          const config = args.clientConfig;
          const body = config.data ? (blobs.get(config.data.blob) ?? null) : null;
          const request: FakeRequest = { method: config.method, url: config.url, headers: config.headers, body };
          requests.push(request);
          const rid = nextId++;
          pendingRequests.set(rid, request);
          return rid;
        }
        case HostCommand.HttpFetchSend: {
          const request = pendingRequests.get(args.rid);
          if (!request) throw new Error('unknown request');
          const response = respond(request);
          const bodyRid = nextId++;
          bodies.set(
            bodyRid,
            (response.chunks ?? []).map((chunk) => (typeof chunk === 'string' ? encoder.encode(chunk) : chunk)),
          );
          return {
            status: response.status ?? 200,
            statusText: response.statusText ?? 'OK',
            url: response.url ?? request.url,
            headers: response.headers ?? [],
            rid: bodyRid,
          };
        }
        case HostCommand.HttpFetchReadBody: {
          const queue = bodies.get(args.rid);
          if (!queue) throw new Error('unknown body');
          const next = queue.shift();
          // Data chunks end with flag 0; the end is the flag 1 alone.
          return putBlob(next ? withFlag(next, 0) : Uint8Array.of(1));
        }
        case HostCommand.HttpFetchCancel:
        case HostCommand.HttpFetchCancelBody:
          return null;
        default:
          throw new Error(`unexpected command ${cmd}`);
      }
    },
    async fetchBlob(token) {
      const bytes = blobs.get(token);
      if (!bytes) throw new Error('unknown blob');
      blobs.delete(token);
      return bytes;
    },
    async upload(bytes) {
      return putBlob(new Uint8Array(bytes instanceof ArrayBuffer ? bytes.slice(0) : bytes.slice())).blob;
    },
  };

  return {
    client: createHostClient(transport, events),
    calls,
    requests,
    commandNames: () => calls.map((call) => call.cmd),
    hold(cmd) {
      let arrived!: () => void;
      let release!: () => void;
      const reached = new Promise<void>((resolve) => (arrived = resolve));
      const wait = new Promise<void>((resolve) => (release = resolve));
      gates.set(cmd, { arrived, wait });
      return {
        arrived: reached,
        release: () => {
          gates.delete(cmd);
          release();
        },
      };
    },
  };
}
