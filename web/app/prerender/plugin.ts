// Puts the outline of the start page's frame into the documents that open on
// it. After the client build, the outline is built once more for Node and
// rendered to markup; its class names match the client's stylesheet, which
// carries its rules.
import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { build, type Plugin, type ResolvedConfig } from 'vite';
import { injectBootMarkup } from './bootMarkup';
import { START_DOCUMENTS } from './startPage';

export interface PrerenderOptions {
  configFile: string;
  // Where the Node build goes; inside the repository so nothing resolves
  // outside it.
  serverOutDir: string;
}

type RenderModule = { renderStartPage(): string };

async function renderStartPage(serverEntry: string): Promise<string> {
  const module = (await import(`${pathToFileURL(serverEntry).href}?t=${Date.now()}`)) as RenderModule;
  return module.renderStartPage();
}

export function prerenderStartPage(options: PrerenderOptions): Plugin {
  let config: ResolvedConfig;
  return {
    name: 'ovra-prerender-start-page',
    apply: (_config, env) => env.command === 'build' && !env.isSsrBuild,
    configResolved(resolved) {
      config = resolved;
    },
    async closeBundle() {
      await build({
        configFile: options.configFile,
        mode: config.mode,
        logLevel: 'warn',
        build: {
          ssr: fileURLToPath(new URL('./entry.tsx', import.meta.url)),
          outDir: options.serverOutDir,
          emptyOutDir: true,
          copyPublicDir: false,
          rollupOptions: { output: { entryFileNames: 'entry.mjs' } },
        },
        ssr: { noExternal: true },
      });
      const markup = await renderStartPage(join(options.serverOutDir, 'entry.mjs'));
      for (const name of START_DOCUMENTS) {
        const file = join(resolve(config.root, config.build.outDir), name);
        writeFileSync(file, injectBootMarkup(readFileSync(file, 'utf8'), markup));
      }
    },
  };
}
