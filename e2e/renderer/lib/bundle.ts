// Bundles the page-side harness into one ES module with every dynamic import
// inlined, so a page can load it from a single URL (or a blob).

import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';

export async function bundleHarness(): Promise<string> {
  const result = await build({
    entryPoints: [fileURLToPath(new URL('./entry.ts', import.meta.url))],
    bundle: true,
    format: 'esm',
    platform: 'browser',
    target: 'safari16',
    write: false,
    logLevel: 'silent',
  });
  const out = result.outputFiles[0];
  if (!out) throw new Error('harness bundle produced no output');
  return out.text;
}
