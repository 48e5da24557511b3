// Where a PDF page paints images, as fractions of the page, found by walking
// its operator list with a current transformation matrix.

import type { ImageBox } from '../types';

export type Matrix = [number, number, number, number, number, number];

export interface OpCodes {
  save: number;
  restore: number;
  transform: number;
  paintFormXObjectBegin: number;
  paintFormXObjectEnd: number;
  paintImageXObject: number;
  paintInlineImageXObject: number;
  paintImageMaskXObject: number;
  paintImageXObjectRepeat: number;
}

const IDENTITY: Matrix = [1, 0, 0, 1, 0, 0];

export const isMatrix = (m: unknown): m is Matrix =>
  (Array.isArray(m) || ArrayBuffer.isView(m)) &&
  (m as ArrayLike<unknown>).length === 6 &&
  Array.from(m as ArrayLike<unknown>).every((n) => typeof n === 'number' && Number.isFinite(n));

export function multiply(a: Matrix, b: Matrix): Matrix {
  return [
    a[0] * b[0] + a[2] * b[1],
    a[1] * b[0] + a[3] * b[1],
    a[0] * b[2] + a[2] * b[3],
    a[1] * b[2] + a[3] * b[3],
    a[0] * b[4] + a[2] * b[5] + a[4],
    a[1] * b[4] + a[3] * b[5] + a[5],
  ];
}

const apply = (m: Matrix, x: number, y: number): [number, number] => [
  x * m[0] + y * m[2] + m[4],
  x * m[1] + y * m[3] + m[5],
];

const MAX_OPS = 500_000;

export function imageBoxes(
  fnArray: ArrayLike<number>,
  argsArray: ArrayLike<unknown>,
  ops: OpCodes,
  viewport: { transform: unknown; width: number; height: number },
): ImageBox[] {
  const { width, height } = viewport;
  if (!(width > 0) || !(height > 0)) return [];
  let current: Matrix = isMatrix(viewport.transform) ? (Array.from(viewport.transform) as Matrix) : IDENTITY;
  const stack: Matrix[] = [];
  const boxes: ImageBox[] = [];
  const paints = new Set([
    ops.paintImageXObject,
    ops.paintInlineImageXObject,
    ops.paintImageMaskXObject,
    ops.paintImageXObjectRepeat,
  ]);
  const n = Math.min(fnArray.length, MAX_OPS);
  for (let i = 0; i < n; i++) {
    const fn = fnArray[i];
    const args = argsArray[i] as unknown[] | null | undefined;
    if (fn === ops.save) stack.push(current);
    else if (fn === ops.restore) current = stack.pop() ?? current;
    else if (fn === ops.transform) {
      if (isMatrix(args)) current = multiply(current, Array.from(args) as Matrix);
    } else if (fn === ops.paintFormXObjectBegin) {
      stack.push(current);
      const m = args?.[0];
      if (isMatrix(m)) current = multiply(current, Array.from(m) as Matrix);
    } else if (fn === ops.paintFormXObjectEnd) current = stack.pop() ?? current;
    else if (fn !== undefined && paints.has(fn)) {
      const pts = [apply(current, 0, 0), apply(current, 1, 0), apply(current, 0, 1), apply(current, 1, 1)];
      const xs = pts.map((p) => p[0]);
      const ys = pts.map((p) => p[1]);
      const left = Math.min(...xs);
      const top = Math.min(...ys);
      const w = Math.max(...xs) - left;
      const h = Math.max(...ys) - top;
      if (w > 0 && h > 0) boxes.push({ x: left / width, y: top / height, w: w / width, h: h / height });
    }
  }
  return boxes;
}
