// A build step for the web app: puts the PDF renderer's worker, character
// maps, standard fonts and layer styles under "/pdfjs/" in the output, where
// the PDF adaptor looks for them when no other base URL is published, and
// serves the same files from the development server.

import { cpSync, existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Plugin } from 'vite';

const here = fileURLToPath(new URL('.', import.meta.url));
const pdfjs = join(here, '../../node_modules/pdfjs-dist');

/** Source file of each served name below "/pdfjs/". */
function source(name: string): string | null {
  if (name === 'pdf.worker.mjs') return join(pdfjs, 'build/pdf.worker.min.mjs');
  if (name === 'text_layer_builder.css' || name === 'annotation_layer_builder.css') return join(here, 'pdf-resources', name);
  if (/^(cmaps|standard_fonts)\/[\w.-]+$/.test(name)) return join(pdfjs, name);
  return null;
}

export function pdfResources(): Plugin {
  return {
    name: 'ovra-pdf-resources',
    // The build for Node that draws the start page needs none of these.
    apply: (_config, env) => !env.isSsrBuild,
    configureServer(server) {
      server.middlewares.use('/pdfjs/', (req, res, next) => {
        const file = source(decodeURIComponent((req.url ?? '').replace(/^\//, '').split('?')[0] ?? ''));
        if (!file || !existsSync(file)) return next();
        res.setHeader('Content-Type', file.endsWith('.mjs') ? 'text/javascript' : file.endsWith('.css') ? 'text/css' : 'application/octet-stream');
        res.end(readFileSync(file));
      });
    },
    writeBundle(options) {
      const out = join(options.dir ?? 'out', 'pdfjs');
      cpSync(join(pdfjs, 'build/pdf.worker.min.mjs'), join(out, 'pdf.worker.mjs'));
      cpSync(join(pdfjs, 'cmaps'), join(out, 'cmaps'), { recursive: true });
      cpSync(join(pdfjs, 'standard_fonts'), join(out, 'standard_fonts'), { recursive: true });
      cpSync(join(here, 'pdf-resources'), out, { recursive: true });
    },
  };
}
