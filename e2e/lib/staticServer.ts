// The tests' one web server, bound to loopback on a free port. It serves a
// static build the way the desktop host serves its asset archive: the path
// itself, else the path followed by "/index.html", else the root
// "index.html". Routes given by a suite answer their paths first.
import { createServer, type Server } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { join, resolve, sep } from 'node:path';
import { contentTypeOf } from './mime';

// What a route answers: bytes of a type, a file to send, or nothing (404).
export type RouteAnswer = { body: string | Uint8Array; type: string } | { file: string } | null;
export type Route = (path: string) => RouteAnswer | Promise<RouteAnswer>;

export interface StaticServerOptions {
  // The build to serve; without one, paths no route answers are not found.
  root?: string;
  // Routes by path prefix; the longest matching prefix answers.
  routes?: Record<string, Route>;
}

export interface StaticServer {
  origin: string;
  // Paths requested, in order, for assertions about what the page fetched.
  requests: string[];
  close(): Promise<void>;
}

async function isFile(path: string): Promise<boolean> {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}

// Maps a URL path to a file under root, never outside it.
export async function resolveStaticPath(root: string, urlPath: string): Promise<string> {
  const base = resolve(root);
  let path: string;
  try {
    path = decodeURIComponent(urlPath);
  } catch {
    path = '/';
  }
  if (path === '' || path.endsWith('/')) path += 'index.html';
  for (const candidate of [path, `${path}/index.html`]) {
    const file = resolve(base, `.${candidate}`);
    if ((file === base || file.startsWith(base + sep)) && (await isFile(file))) return file;
  }
  return join(base, 'index.html');
}

function routeFor(routes: Record<string, Route>, path: string): [string, Route] | undefined {
  let best: [string, Route] | undefined;
  for (const [prefix, route] of Object.entries(routes)) {
    if (path.startsWith(prefix) && (!best || prefix.length > best[0].length)) best = [prefix, route];
  }
  return best;
}

async function answer(
  options: StaticServerOptions,
  urlPath: string,
): Promise<{ body: Uint8Array | string; type: string } | null> {
  const route = routeFor(options.routes ?? {}, urlPath);
  const answered = route
    ? await route[1](urlPath.slice(route[0].length))
    : options.root
      ? { file: await resolveStaticPath(options.root, urlPath) }
      : null;
  if (!answered) return null;
  if ('body' in answered) return answered;
  return { body: await readFile(answered.file), type: contentTypeOf(answered.file) };
}

export async function startStaticServer(options: StaticServerOptions): Promise<StaticServer> {
  const requests: string[] = [];
  const server: Server = createServer((request, response) => {
    const url = new URL(request.url ?? '/', 'http://localhost');
    requests.push(url.pathname);
    answer(options, url.pathname)
      .then((found) => {
        if (!found) {
          response.writeHead(404).end();
          return;
        }
        const length = typeof found.body === 'string' ? Buffer.byteLength(found.body) : found.body.byteLength;
        response.writeHead(200, { 'content-type': found.type, 'content-length': length });
        response.end(request.method === 'HEAD' ? undefined : found.body);
      })
      .catch((error: unknown) => {
        response.writeHead(500, { 'content-type': 'text/plain' });
        response.end(String(error));
      });
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const address = server.address();
  if (address === null || typeof address === 'string') throw new Error('The static server has no port');
  return {
    origin: `http://127.0.0.1:${address.port}`,
    requests,
    close: () => new Promise<void>((done, fail) => server.close((error) => (error ? fail(error) : done()))),
  };
}
