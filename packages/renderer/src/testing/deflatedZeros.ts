// A raw deflate stream of nothing but zero bytes, written by hand so that a
// stream unpacking to gigabytes costs about a thousandth of that to build: a
// literal zero, then copies of 258 bytes at distance 1, each a 2-bit symbol
// pair under a dynamic Huffman code.

const CODE_LENGTH_ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1];
const MAX_COPY = 258;

export interface DeflatedZeros {
  /** The raw deflate stream. */
  data: Uint8Array;
  /** How many zero bytes it unpacks to: at least what was asked. */
  size: number;
}

export function deflatedZeros(minBytes: number): DeflatedZeros {
  const copies = Math.max(0, Math.ceil((minBytes - 1) / MAX_COPY));
  const out = new Uint8Array(Math.ceil((200 + 2 * copies) / 8));
  let pos = 0;
  // Header fields go least significant bit first, Huffman codes most significant first.
  const bits = (value: number, count: number) => {
    for (let i = 0; i < count; i++, pos++)
      if ((value >> i) & 1) out[pos >> 3] = (out[pos >> 3] as number) | (1 << (pos & 7));
  };
  const code = (value: number, length: number) => {
    for (let i = length - 1; i >= 0; i--) bits((value >> i) & 1, 1);
  };
  bits(1, 1); // the last block
  bits(2, 2); // dynamic Huffman codes
  bits(286 - 257, 5); // literal/length codes up to 285 (a copy of 258)
  bits(2 - 1, 5); // two distance codes
  bits(CODE_LENGTH_ORDER.length - 4, 4);
  // Code lengths are themselves coded: "18" (a run of zeros) in 1 bit, "1" and "2" in 2 bits.
  const lengthCodeLengths: Record<number, number> = { 18: 1, 1: 2, 2: 2 };
  for (const s of CODE_LENGTH_ORDER) bits(lengthCodeLengths[s] ?? 0, 3);
  const one = () => code(0b10, 2);
  const two = () => code(0b11, 2);
  const zeros = (run: number) => {
    code(0b0, 1);
    bits(run - 11, 7);
  };
  // Literal 0 and end-of-block take 2 bits, length 258 one bit; both distance codes one bit.
  two();
  zeros(138);
  zeros(117);
  two();
  zeros(28);
  one();
  one();
  one();
  code(0b10, 2); // the literal zero
  pos += 2 * copies; // each copy is length code 0 and distance code 0
  code(0b11, 2); // end of block
  return { data: out.subarray(0, (pos + 7) >> 3), size: 1 + MAX_COPY * copies };
}
