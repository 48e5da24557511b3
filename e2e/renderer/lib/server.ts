// A loopback static server for the harness page, its bundle and the PDF
// renderer's resources.

import { createServer, type Server } from 'node:http';
import { readFile } from 'node:fs/promises';
import { normalize } from 'node:path';
import { DEFAULT_PDF_RESOURCE_PATH, pdfResourceFile, pdfResourceType } from '@ovra/renderer/pdf-resources';

/** Where the app serves the PDF renderer's files, and a second place, so tests can tell a book's own base from the default. */
export const OTHER_PDF_BASE = '/other/pdfjs/';
const PDF_BASES = [DEFAULT_PDF_RESOURCE_PATH, OTHER_PDF_BASE];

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
      const base = PDF_BASES.find((b) => path.startsWith(b));
      const file = base ? pdfResourceFile(path.slice(base.length)) : null;
      if (!file) throw new Error('not found');
      const body = await readFile(file);
      res.writeHead(200, { 'content-type': pdfResourceType(file) });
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
