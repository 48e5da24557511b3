// Reads a value from the page until it is the expected one. A journey acts and
// then reads what the page shows; the page renders after the action returns,
// so a single read can see the state before. Fails with the last value read.

import { isDeepStrictEqual } from 'node:util';

const POLL_MS = 25;

export async function eventually<T>(read: () => Promise<T> | T, expected: T, timeoutMs = 10_000): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  let last: T | undefined;
  for (;;) {
    last = await read();
    if (isDeepStrictEqual(last, expected)) return;
    if (Date.now() > deadline) {
      throw new Error(`Expected ${JSON.stringify(expected)} within ${timeoutMs} ms, last read ${JSON.stringify(last)}`);
    }
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}
