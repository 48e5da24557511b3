// Puts the start page's first render into the documents that open on it.
// After the client build, the same sources are built once more for Node and
// rendered with a happy-dom window as \`window\` and \`document\` but no global
// storage: the render of a profile with no lock, no welcome and the built-in
// settings, which is what a returning user's first render shows until their
// settings arrive.
import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { build, type Plugin, type ResolvedConfig } from 'vite';
import { injectBootMarkup } from './bootMarkup';
import { START_DOCUMENTS, START_PAGE } from './startPage';

export interface PrerenderOptions {
  configFile: string;
  // Where the Node build goes; inside the repository so nothing resolves
  // outside it.
  serverOutDir: string;
}

type RenderModule = { renderStartPage(win: Window): string };

async function renderWithDom(serverEntry: string): Promise<string> {
  const { Window } = await import('happy-dom');
  const win = new Window({ url: `http://localhost${START_PAGE}` });
  const saved = { window: globalThis.window, document: globalThis.document, navigator: globalThis.navigator };
  // Module code of the app may look at these while it loads.
  Object.assign(globalThis, { window: win, document: win.document });
  Object.defineProperty(globalThis, 'navigator', { value: win.navigator, configurable: true, writable: true });
  try {
    const module = (await import(`${pathToFileURL(serverEntry).href}?t=${Date.now()}`)) as RenderModule;
    return module.renderStartPage(win as unknown as Window);
  } finally {
    Object.assign(globalThis, { window: saved.window, document: saved.document });
    Object.defineProperty(globalThis, 'navigator', { value: saved.navigator, configurable: true, writable: true });
    await win.happyDOM.close();
  }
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
      const markup = await renderWithDom(join(options.serverOutDir, 'entry.mjs'));
      for (const name of START_DOCUMENTS) {
        const file = join(resolve(config.root, config.build.outDir), name);
        writeFileSync(file, injectBootMarkup(readFileSync(file, 'utf8'), markup));
      }
    },
  };
}
