// A loopback static server for the harness page, its bundle and the PDF
// renderer's resources.

import { createServer, type Server } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../../..', import.meta.url));
const TYPES: Record<string, string> = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.bcmap': 'application/octet-stream', '.pfb': 'application/octet-stream', '.ttf': 'font/ttf',
};

/** `/pdfjs/…` maps onto the PDF renderer's files: worker, maps, fonts and layer styles. */
function pdfResource(path: string): string | null {
  const rest = path.slice('/pdfjs/'.length);
  if (rest === 'pdf.worker.mjs') return join(root, 'node_modules/pdfjs-dist/build/pdf.worker.mjs');
  if (rest.endsWith('.css')) return join(root, 'packages/renderer/pdf-resources', rest);
  if (rest.startsWith('cmaps/') || rest.startsWith('standard_fonts/')) return join(root, 'node_modules/pdfjs-dist', rest);
  return null;
}

export interface HarnessServer {
  url: string;
  close(): Promise<void>;
}

export async function startServer(bundle: string): Promise<HarnessServer> {
  const server: Server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname));
    try {
      if (path === '/' || path === '/index.html') {
        res.writeHead(200, { 'content-type': 'text/html' });
        res.end('<!DOCTYPE html><html><head><meta charset="utf-8"></head><body style="margin:0"></body></html>');
        return;
      }
      if (path === '/harness.js') {
        res.writeHead(200, { 'content-type': 'text/javascript' });
        res.end(bundle);
        return;
      }
      const file = path.startsWith('/pdfjs/') ? pdfResource(path) : null;
      if (!file) throw new Error('not found');
      const body = await readFile(file);
      res.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise<void>((ok) => server.listen(0, '127.0.0.1', ok));
  const address = server.address();
  const port = typeof address === 'object' && address ? address.port : 0;
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise<void>((ok) => server.close(() => ok())),
  };
}
