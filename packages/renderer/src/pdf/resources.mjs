// The PDF renderer's worker, character maps, standard fonts, image decoders,
// colour profile and layer styles:
// which file answers each served name, and a build step for the web app that
// copies them under "/pdfjs/" in its output and serves them from the
// development server. Runs in Node, never in the page; plain JavaScript, as
// Vite loads its configuration's packages without compiling them.

import { cpSync, existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { DEFAULT_PDF_RESOURCE_PATH, PDF_DATA_DIRS, PDF_LAYER_STYLES, PDF_WORKER } from './resourceNames.mjs';

export { DEFAULT_PDF_RESOURCE_PATH };

const styles = fileURLToPath(new URL('./styles', import.meta.url));
const pdfjs = dirname(createRequire(import.meta.url).resolve('pdfjs-dist/package.json'));
const WORKER_SOURCE = join(pdfjs, 'build/pdf.worker.min.mjs');
const DATA_FILE = new RegExp(`^(${PDF_DATA_DIRS.join('|')})[\\w.-]+$`);

/** @type {Record<string, string>} */
const CONTENT_TYPES = {
  '.mjs': 'text/javascript',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.ttf': 'font/ttf',
  '.wasm': 'application/wasm',
};

/**
 * The file served for `name` (a path below the resource base), or null for a name we do not serve.
 * @param {string} name
 * @returns {string | null}
 */
export function pdfResourceFile(name) {
  if (name === PDF_WORKER) return WORKER_SOURCE;
  if (PDF_LAYER_STYLES.includes(name)) return join(styles, name);
  if (DATA_FILE.test(name)) return join(pdfjs, name);
  return null;
}

/**
 * Character maps, font programs and colour profiles are plain bytes to the renderer.
 * @param {string} file
 * @returns {string}
 */
const pdfResourceType = (file) => CONTENT_TYPES[extname(file)] ?? 'application/octet-stream';

/** @returns {import('vite').Plugin} */
export function pdfResources() {
  return {
    name: 'ovra-pdf-resources',
    // The build for Node that draws the start page needs none of these.
    apply: (_config, env) => !env.isSsrBuild,
    configureServer(server) {
      server.middlewares.use(DEFAULT_PDF_RESOURCE_PATH, (req, res, next) => {
        const file = pdfResourceFile(decodeURIComponent((req.url ?? '').replace(/^\//, '').split('?')[0] ?? ''));
        if (!file || !existsSync(file)) return next();
        res.setHeader('Content-Type', pdfResourceType(file));
        res.end(readFileSync(file));
      });
    },
    writeBundle(options) {
      const out = join(options.dir ?? 'out', DEFAULT_PDF_RESOURCE_PATH);
      cpSync(WORKER_SOURCE, join(out, PDF_WORKER));
      for (const dir of PDF_DATA_DIRS) cpSync(join(pdfjs, dir), join(out, dir), { recursive: true });
      for (const name of PDF_LAYER_STYLES) cpSync(join(styles, name), join(out, name));
    },
  };
}
