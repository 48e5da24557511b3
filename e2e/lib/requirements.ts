// What a suite needs from the machine before it can run: the driver, the
// built executable, a display, a converter. Under `make test` a missing piece
// fails the suite with a message naming it, so a half-installed machine can
// never pass by running nothing; OVRA_E2E_ALLOW_SKIP=1 skips such suites
// instead, for a developer who knowingly lacks a piece.

import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, it } from 'vitest';

export const OVRA_BINARY = fileURLToPath(new URL('../../build/ovra', import.meta.url));
export const WEBDRIVER = '/usr/bin/WebKitWebDriver';

export interface Requirement {
  what: string;
  present: () => boolean;
}

export const file = (path: string, what: string): Requirement => ({
  what: `${what} (${path})`,
  present: () => existsSync(path),
});

export const display: Requirement = {
  what: 'a display (DISPLAY; scripts/run-e2e.sh starts Xvfb)',
  present: () => !!process.env.DISPLAY,
};

// Everything needed to drive the real executable through WebKitWebDriver.
export const DESKTOP: readonly Requirement[] = [
  file(WEBDRIVER, 'WebKitWebDriver'),
  file(OVRA_BINARY, 'the built executable; run "make build"'),
  display,
];

export function missing(requirements: readonly Requirement[]): string[] {
  return requirements.filter((r) => !r.present()).map((r) => r.what);
}

export const skippingAllowed = (env: NodeJS.ProcessEnv = process.env): boolean => env.OVRA_E2E_ALLOW_SKIP === '1';

// A describe block that runs when its requirements are met. Otherwise it
// fails with what is missing, or is skipped when skipping was asked for.
export function describeWith(requirements: readonly Requirement[], name: string, body: () => void): void {
  const absent = missing(requirements);
  if (absent.length === 0) {
    describe(name, body);
  } else if (skippingAllowed()) {
    describe.skip(name, body);
  } else {
    describe(name, () => {
      it('has what it needs to run', () => {
        throw new Error(`Cannot run "${name}": missing ${absent.join(', ')}. Set OVRA_E2E_ALLOW_SKIP=1 to skip it.`);
      });
    });
  }
}

// The same rule inside one test, for a piece only that test needs.
export function need(requirements: readonly Requirement[], context: { skip: () => void }): void {
  const absent = missing(requirements);
  if (absent.length === 0) return;
  if (skippingAllowed()) context.skip();
  throw new Error(`Missing ${absent.join(', ')}. Set OVRA_E2E_ALLOW_SKIP=1 to skip this test.`);
}
