// The key list of an MDict file, built once at opening without an object per
// key: each key block stays one decoded string (and one lower-cased copy),
// entries are positions in typed arrays, and lookups go through an
// open-hashing table of entry chains. Half a million keys cost a few typed
// arrays instead of half a million strings in a Map.

const NONE = -1;

/** Characters `String.prototype.trim` removes. */
function isSpace(code: number): boolean {
  return (
    (code >= 0x09 && code <= 0x0d) ||
    code === 0x20 ||
    code === 0xa0 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000 ||
    code === 0xfeff
  );
}

function hashRange(text: string, start: number, end: number): number {
  let hash = 0x811c9dc5;
  for (let i = start; i < end; i++) hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193);
  return hash >>> 0;
}

class GrowableUint32 {
  data = new Uint32Array(1024);
  length = 0;
  push(value: number): void {
    if (this.length === this.data.length) {
      const grown = new Uint32Array(this.data.length * 2);
      grown.set(this.data);
      this.data = grown;
    }
    this.data[this.length++] = value;
  }
}

export interface KeyTable {
  readonly count: number;
  /** Entries whose trimmed (and, unless case-sensitive, lower-cased) key is `normalKey`, in file order. */
  find(normalKey: string): number[];
  keyText(entry: number): string;
}

export class KeyTableBuilder {
  readonly #blocks: string[] = [];
  readonly #normals: string[] = [];
  readonly #block = new GrowableUint32();
  readonly #start = new GrowableUint32();
  readonly #normalStart = new GrowableUint32();
  readonly #normalEnd = new GrowableUint32();
  readonly #hashes = new GrowableUint32();

  constructor(readonly caseSensitive: boolean) {}

  /** Adds a block's keys, given as one text with each key ended by NUL. */
  addBlock(text: string): void {
    const block = this.#blocks.length;
    const normal = this.caseSensitive ? text : text.toLowerCase();
    this.#blocks.push(text);
    this.#normals.push(normal);
    let start = 0;
    let normalStart = 0;
    while (start < text.length) {
      const end = text.indexOf('\0', start);
      const normalEnd = normal.indexOf('\0', normalStart);
      if (end < 0 || normalEnd < 0) break;
      let from = normalStart;
      let to = normalEnd;
      while (from < to && isSpace(normal.charCodeAt(from))) from++;
      while (to > from && isSpace(normal.charCodeAt(to - 1))) to--;
      this.#block.push(block);
      this.#start.push(start);
      this.#normalStart.push(from);
      this.#normalEnd.push(to);
      this.#hashes.push(hashRange(normal, from, to));
      start = end + 1;
      normalStart = normalEnd + 1;
    }
  }

  get count(): number {
    return this.#start.length;
  }

  build(): KeyTable {
    const count = this.count;
    const blockOf = this.#block.data.subarray(0, count);
    const starts = this.#start.data.subarray(0, count);
    const normalStarts = this.#normalStart.data.subarray(0, count);
    const normalEnds = this.#normalEnd.data.subarray(0, count);
    const blocks = this.#blocks;
    const normals = this.#normals;
    let size = 1024;
    while (size < count * 2) size *= 2;
    const mask = size - 1;
    const heads = new Int32Array(size).fill(NONE);
    const next = new Int32Array(count);
    // Inserted from the last entry so every chain runs in file order.
    for (let entry = count - 1; entry >= 0; entry--) {
      const slot = (this.#hashes.data[entry] as number) & mask;
      next[entry] = heads[slot] as number;
      heads[slot] = entry;
    }
    return {
      count,
      find(normalKey) {
        const found: number[] = [];
        for (
          let entry = heads[hashRange(normalKey, 0, normalKey.length) & mask] as number;
          entry !== NONE;
          entry = next[entry] as number
        ) {
          const from = normalStarts[entry] as number;
          if (
            (normalEnds[entry] as number) - from === normalKey.length &&
            (normals[blockOf[entry] as number] as string).startsWith(normalKey, from)
          ) {
            found.push(entry);
          }
        }
        return found;
      },
      keyText(entry) {
        const text = blocks[blockOf[entry] as number];
        if (text === undefined) return '';
        const start = starts[entry] as number;
        return text.slice(start, text.indexOf('\0', start));
      },
    };
  }
}
