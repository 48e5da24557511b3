import { describe, expect, it } from 'vitest';
import { ByteLru } from './byteLru';

const block = (size: number): Uint8Array => new Uint8Array(size);

describe('ByteLru', () => {
  it('evicts the least recently used block when either bound is passed', () => {
    const cache = new ByteLru<number>({ maxEntries: 3, maxBytes: 100 });
    cache.set(1, block(10));
    cache.set(2, block(10));
    cache.set(3, block(10));
    cache.get(1);
    cache.set(4, block(10));
    expect([cache.get(1), cache.get(2), cache.get(3), cache.get(4)].map(Boolean)).toEqual([true, false, true, true]);

    // Recency is now 1, 3, 4; 90 more bytes push out the two oldest.
    cache.set(5, block(90));
    expect(cache.bytes).toBe(100);
    expect([1, 3, 4, 5].map((key) => cache.get(key) !== undefined)).toEqual([false, false, true, true]);
  });

  it('keeps no block larger than its byte budget and counts replacements once', () => {
    const cache = new ByteLru<string>({ maxEntries: 8, maxBytes: 50 });
    cache.set('a', block(20));
    cache.set('a', block(30));
    expect(cache.bytes).toBe(30);
    cache.set('huge', block(51));
    expect(cache.get('huge')).toBeUndefined();
    expect(cache.get('a')).toBeDefined();
  });
});
