// The stand-in for the web service on the build's default address
// (http://127.0.0.1:8787), with routes that exercise the host's HTTP client.
// Streaming routes wait on gates the test opens, so a test can tell chunks
// apart without sleeping.

import { createHash } from 'node:crypto';
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';

export const API_BASE = 'http://127.0.0.1:8787';

type Handler = (request: IncomingMessage, response: ServerResponse, body: Buffer) => void | Promise<void>;

export interface LoopbackServer {
  // Opens the named gate; a route waiting on it continues.
  open(gate: string): void;
  close(): Promise<void>;
}

export async function startLoopbackServer(extra: Record<string, Handler> = {}): Promise<LoopbackServer> {
  const gates = new Map<string, { promise: Promise<void>; resolve: () => void }>();
  const gate = (name: string) => {
    let entry = gates.get(name);
    if (!entry) {
      let resolve = () => {};
      const promise = new Promise<void>((r) => (resolve = r));
      entry = { promise, resolve };
      gates.set(name, entry);
    }
    return entry;
  };

  const routes: Record<string, Handler> = {
    '/api/hello': (_req, res) => {
      res.setHeader('x-test', 'yes');
      res.setHeader('x-multi', ['one', 'two']);
      res.writeHead(201, 'Made It', { 'content-type': 'text/plain' });
      res.end('hello');
    },
    '/api/redirect/2': (_req, res) => void res.writeHead(302, { location: '/api/redirect/1' }).end(),
    '/api/redirect/1': (_req, res) =>
      void res.writeHead(301, { location: `${API_BASE}/api/hello?after=redirects` }).end(),
    '/api/away': (_req, res) => void res.writeHead(302, { location: 'http://127.0.0.1:9/elsewhere' }).end(),
    '/api/echo': (req, res, body) => {
      res.writeHead(200, { 'content-type': 'application/json' });
      res.end(
        JSON.stringify({
          method: req.method,
          length: body.length,
          sha256: createHash('sha256').update(body).digest('hex'),
          contentType: req.headers['content-type'] ?? null,
          authorization: req.headers.authorization ?? null,
        }),
      );
    },
    '/api/stream': async (_req, res) => {
      res.writeHead(200, { 'content-type': 'text/plain' });
      res.write('A'.repeat(1000));
      await gate('stream-1').promise;
      res.write('B'.repeat(2000));
      await gate('stream-2').promise;
      res.end('C'.repeat(3000));
    },
    '/api/hang': (_req, res) => {
      res.writeHead(200, { 'content-type': 'text/plain' });
      res.write('first');
    },
    ...extra,
  };

  const server: Server = createServer((req, res) => {
    const chunks: Buffer[] = [];
    req.on('data', (chunk: Buffer) => chunks.push(chunk));
    req.on('end', () => {
      const path = new URL(req.url ?? '/', API_BASE).pathname;
      const route = routes[path];
      if (!route) return void res.writeHead(404).end('no route');
      void Promise.resolve(route(req, res, Buffer.concat(chunks))).catch(() => res.destroy());
    });
  });
  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(8787, '127.0.0.1', () => resolve());
  });
  return {
    open: (name) => gate(name).resolve(),
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
