// A least-recently-used cache of decompressed blocks, bounded both in entries
// and in bytes: a few huge blocks must not pin more memory than many small ones.

export interface ByteLruLimits {
  maxEntries: number;
  maxBytes: number;
}

export class ByteLru<K> {
  readonly #entries = new Map<K, Uint8Array>();
  #bytes = 0;

  constructor(readonly limits: ByteLruLimits) {}

  get bytes(): number {
    return this.#bytes;
  }

  get size(): number {
    return this.#entries.size;
  }

  get(key: K): Uint8Array | undefined {
    const value = this.#entries.get(key);
    if (value !== undefined) {
      // Re-insert so Map order tracks recency.
      this.#entries.delete(key);
      this.#entries.set(key, value);
    }
    return value;
  }

  set(key: K, value: Uint8Array): void {
    const old = this.#entries.get(key);
    if (old !== undefined) {
      this.#bytes -= old.byteLength;
      this.#entries.delete(key);
    }
    // A block larger than the whole budget is used once and not kept.
    if (value.byteLength > this.limits.maxBytes) return;
    this.#entries.set(key, value);
    this.#bytes += value.byteLength;
    for (const [oldest, block] of this.#entries) {
      if (this.#entries.size <= this.limits.maxEntries && this.#bytes <= this.limits.maxBytes) break;
      this.#entries.delete(oldest);
      this.#bytes -= block.byteLength;
    }
  }

  clear(): void {
    this.#entries.clear();
    this.#bytes = 0;
  }
}
