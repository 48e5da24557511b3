// The contract modules (`types.ts` and `*Types.ts`) hold types only and
// import nothing but each other, so no implementation can become part of
// what every caller and adaptor depends on.

import { readFileSync, readdirSync } from 'node:fs';
import { describe, expect, it } from 'vitest';

const here = new URL('./', import.meta.url);
const CONTRACT = /^(types|\w+Types)\.ts$/;
const contractFiles = readdirSync(here).filter((name) => CONTRACT.test(name));

/** Every import or re-export of a module: whether it is type-only, and from where. */
function importsOf(source: string): { typeOnly: boolean; from: string }[] {
  const found = source.matchAll(/^\s*(import|export)\s+(type\s+)?[^;]*?\bfrom\s+'([^']+)'/gms);
  const sideEffects = source.matchAll(/^\s*import\s+'([^']+)'/gm);
  return [
    ...Array.from(found, (m) => ({ typeOnly: m[2] !== undefined, from: m[3] ?? '' })),
    ...Array.from(sideEffects, (m) => ({ typeOnly: false, from: m[1] ?? '' })),
  ];
}

describe('the renderer contract', () => {
  it('is found', () => {
    expect(contractFiles).toEqual(expect.arrayContaining(['types.ts', 'bookTypes.ts', 'bridgeTypes.ts']));
  });

  it.each(contractFiles)('%s imports only types, only from the contract', (name) => {
    const source = readFileSync(new URL(name, here), 'utf8');
    for (const { typeOnly, from } of importsOf(source)) {
      expect({ from, typeOnly }).toEqual({ from, typeOnly: true });
      expect(from).toMatch(/^\.\/(types|\w+Types)$/);
    }
    // Nothing in a contract module exists at run time.
    expect(source).not.toMatch(/^export\s+(const|let|var|function|class|enum|default)\b/m);
  });

  it('tells an implementation import apart from a type import', () => {
    expect(importsOf("import type { A } from './types';\nimport { B } from './engine';\nimport './side';")).toEqual([
      { typeOnly: true, from: './types' },
      { typeOnly: false, from: './engine' },
      { typeOnly: false, from: './side' },
    ]);
  });
});
