// RIPEMD-128, needed only to derive the key that unscrambles an MDict key
// index. Web Crypto has no RIPEMD, so the 128-bit variant is written here from
// its published definition: four rounds on two parallel lines of four words.

const R_LEFT = [
  0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 7, 4, 13, 1, 10, 6, 15, 3, 12, 0, 9, 5, 2, 14, 11, 8, 3, 10, 14,
  4, 9, 15, 8, 1, 2, 7, 0, 6, 13, 11, 5, 12, 1, 9, 11, 10, 0, 8, 12, 4, 13, 3, 7, 15, 14, 5, 6, 2,
];
const R_RIGHT = [
  5, 14, 7, 0, 9, 2, 11, 4, 13, 6, 15, 8, 1, 10, 3, 12, 6, 11, 3, 7, 0, 13, 5, 10, 14, 15, 8, 12, 4, 9, 1, 2, 15, 5, 1,
  3, 7, 14, 6, 9, 11, 8, 12, 2, 10, 0, 4, 13, 8, 6, 4, 1, 3, 11, 15, 0, 5, 12, 2, 13, 9, 7, 10, 14,
];
const S_LEFT = [
  11, 14, 15, 12, 5, 8, 7, 9, 11, 13, 14, 15, 6, 7, 9, 8, 7, 6, 8, 13, 11, 9, 7, 15, 7, 12, 15, 9, 11, 7, 13, 12, 11,
  13, 6, 7, 14, 9, 13, 15, 14, 8, 13, 6, 5, 12, 7, 5, 11, 12, 14, 15, 14, 15, 9, 8, 9, 14, 5, 6, 8, 6, 5, 12,
];
const S_RIGHT = [
  8, 9, 9, 11, 13, 15, 15, 5, 7, 7, 8, 11, 14, 14, 12, 6, 9, 13, 15, 7, 12, 8, 9, 11, 7, 7, 12, 7, 6, 15, 13, 11, 9, 7,
  15, 11, 8, 6, 6, 14, 12, 13, 5, 14, 13, 13, 7, 5, 15, 5, 8, 11, 14, 14, 6, 14, 6, 9, 12, 9, 12, 5, 15, 8,
];
const K_LEFT = [0x00000000, 0x5a827999, 0x6ed9eba1, 0x8f1bbcdc];
const K_RIGHT = [0x50a28be6, 0x5c4dd124, 0x6d703ef3, 0x00000000];

function f(round: number, x: number, y: number, z: number): number {
  switch (round) {
    case 0:
      return x ^ y ^ z;
    case 1:
      return (x & y) | (~x & z);
    case 2:
      return (x | ~y) ^ z;
    default:
      return (x & z) | (y & ~z);
  }
}

const rotl = (x: number, n: number): number => (x << n) | (x >>> (32 - n));

function compress(h: Uint32Array, x: Uint32Array): void {
  let al = h[0] as number;
  let bl = h[1] as number;
  let cl = h[2] as number;
  let dl = h[3] as number;
  let ar = al;
  let br = bl;
  let cr = cl;
  let dr = dl;
  for (let j = 0; j < 64; j++) {
    const round = j >> 4;
    let t = rotl(
      (al + f(round, bl, cl, dl) + (x[R_LEFT[j] as number] as number) + (K_LEFT[round] as number)) | 0,
      S_LEFT[j] as number,
    );
    al = dl;
    dl = cl;
    cl = bl;
    bl = t;
    // The right line runs the same functions in the opposite order.
    t = rotl(
      (ar + f(3 - round, br, cr, dr) + (x[R_RIGHT[j] as number] as number) + (K_RIGHT[round] as number)) | 0,
      S_RIGHT[j] as number,
    );
    ar = dr;
    dr = cr;
    cr = br;
    br = t;
  }
  const t = ((h[1] as number) + cl + dr) | 0;
  h[1] = (h[2] as number) + dl + ar;
  h[2] = (h[3] as number) + al + br;
  h[3] = (h[0] as number) + bl + cr;
  h[0] = t;
}

export function ripemd128(message: Uint8Array): Uint8Array {
  const h = new Uint32Array([0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476]);
  const padded = new Uint8Array((((message.length + 8) >> 6) + 1) << 6);
  padded.set(message);
  padded[message.length] = 0x80;
  const view = new DataView(padded.buffer);
  const bits = message.length * 8;
  view.setUint32(padded.length - 8, bits >>> 0, true);
  view.setUint32(padded.length - 4, Math.floor(bits / 0x100000000), true);
  const block = new Uint32Array(16);
  for (let offset = 0; offset < padded.length; offset += 64) {
    for (let i = 0; i < 16; i++) block[i] = view.getUint32(offset + i * 4, true);
    compress(h, block);
  }
  const digest = new Uint8Array(16);
  const out = new DataView(digest.buffer);
  for (let i = 0; i < 4; i++) out.setUint32(i * 4, h[i] as number, true);
  return digest;
}
