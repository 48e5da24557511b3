import { defineConfig, type Plugin } from 'vite';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';
import { resolveBuildSettings } from '../scripts/build-settings.mjs';
import { pdfResources } from '@ovra/renderer/pdf-resources';
import { ROUTE_PATHS } from './core/routes/routes';
import { prerenderStartPage } from './app/prerender/plugin';

const settings = resolveBuildSettings();

// Every route of the route table gets its own copy of the root document, so
// the host serves "/library" as "/library/index.html" without falling back;
// a pending route is a page like any other.
function routeDocuments(): Plugin {
  return {
    name: 'ovra-route-documents',
    apply: (_config, env) => env.command === 'build' && !env.isSsrBuild,
    writeBundle(options) {
      const outDir = options.dir ?? 'out';
      const root = readFileSync(join(outDir, 'index.html'));
      for (const path of ROUTE_PATHS) {
        if (path === '/') continue;
        const file = join(outDir, path.slice(1), 'index.html');
        mkdirSync(dirname(file), { recursive: true });
        writeFileSync(file, root);
      }
    },
  };
}

export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  base: '/',
  plugins: [
    react(),
    routeDocuments(),
    pdfResources(),
    prerenderStartPage({
      configFile: fileURLToPath(import.meta.url),
      serverOutDir: fileURLToPath(new URL(`../build/prerender/${settings.platform}`, import.meta.url)),
    }),
  ],
  define: {
    __OVRA_BUILD_SETTINGS__: JSON.stringify(settings),
  },
  build: {
    outDir: 'out',
    emptyOutDir: true,
    assetsDir: 'static',
    target: 'safari16',
    // One stylesheet, linked from the documents: the start page's build-time
    // picture is painted before the app's code loads and needs all of it.
    cssCodeSplit: false,
    chunkSizeWarningLimit: 4096,
  },
  worker: { format: 'es' },
});
