// Reads the X screen the benchmark runs on (Xvfb) with xwd, to tell when a
// window actually shows something: what a user sees, not what the page
// believes it painted.
import { execFileSync } from 'node:child_process';

export interface Region {
  x: number;
  y: number;
  width: number;
  height: number;
}

// Counts the distinct pixel values in a region of the root window. A blank
// window or page background has one or two; text and icons have hundreds.
export function distinctColours(region: Region): number {
  const dump = execFileSync('xwd', ['-root', '-silent'], { maxBuffer: 64 * 1024 * 1024 });
  const field = (index: number): number => dump.readUInt32BE(index * 4);
  const headerSize = field(0);
  const width = field(4);
  const bitsPerPixel = field(11);
  const bytesPerLine = field(12);
  const colourCount = field(19);
  if (bitsPerPixel !== 24 && bitsPerPixel !== 32) throw new Error(`xwd gave ${bitsPerPixel} bits per pixel; run Xvfb with depth 24`);
  const bytesPerPixel = bitsPerPixel / 8;
  const pixels = headerSize + colourCount * 12;
  const seen = new Set<number>();
  const right = Math.min(region.x + region.width, width);
  for (let y = region.y; y < region.y + region.height; y++) {
    for (let x = region.x; x < right; x++) {
      const offset = pixels + y * bytesPerLine + x * bytesPerPixel;
      if (offset + 3 <= dump.length) seen.add(dump.readUIntLE(offset, 3));
    }
  }
  return seen.size;
}
