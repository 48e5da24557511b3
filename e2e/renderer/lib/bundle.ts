// Bundles the page-side harness into one script with every dynamic import
// inlined, so a page can load it from a single URL, or be handed it whole.

import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';

/** The global a classic-script bundle assigns the harness to. */
export const HARNESS_GLOBAL = 'harness';

/**
 * `esm` is a module served to a page; `iife` is a classic script that sets
 * `globalThis.harness`, for pages whose policy admits no script URL of ours.
 */
export async function bundleHarness(
  format: 'esm' | 'iife' = 'esm',
  entry: URL = new URL('./entry.ts', import.meta.url),
): Promise<string> {
  const result = await build({
    entryPoints: [fileURLToPath(entry)],
    bundle: true,
    format,
    ...(format === 'iife' ? { globalName: HARNESS_GLOBAL } : {}),
    platform: 'browser',
    target: 'safari16',
    write: false,
    logLevel: 'silent',
  });
  const out = result.outputFiles[0];
  if (!out) throw new Error('harness bundle produced no output');
  return out.text;
}
