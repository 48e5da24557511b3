// The harness page, its bundle and the PDF renderer's resources, served by
// the tests' static server.

import { DEFAULT_PDF_RESOURCE_PATH, pdfResourceFile } from '@ovra/renderer/pdf-resources';
import { startStaticServer, type Route } from '../../lib/staticServer';

/** Where the app serves the PDF renderer's files, and a second place, so tests can tell a book's own base from the default. */
export const OTHER_PDF_BASE = '/other/pdfjs/';

const HARNESS_PAGE = '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body style="margin:0"></body></html>';

export interface HarnessServer {
  url: string;
  close(): Promise<void>;
}

export async function startServer(bundle: string): Promise<HarnessServer> {
  const pdfResource: Route = (name) => {
    const file = pdfResourceFile(decodeURIComponent(name));
    return file ? { file } : null;
  };
  const server = await startStaticServer({
    routes: {
      '/': (rest) =>
        rest === '' || rest === 'index.html' ? { body: HARNESS_PAGE, type: 'text/html; charset=utf-8' } : null,
      '/harness.js': (rest) => (rest === '' ? { body: bundle, type: 'text/javascript; charset=utf-8' } : null),
      [DEFAULT_PDF_RESOURCE_PATH]: pdfResource,
      [OTHER_PDF_BASE]: pdfResource,
    },
  });
  return { url: `${server.origin}/`, close: server.close };
}
