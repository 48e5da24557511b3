// Which rows of a long list are on screen. The page scrolls as a whole, so the
// list measures where it sits in the document and renders only the rows that
// meet the window (plus a margin), each at its offset.
import { type RefObject, useEffect, useMemo, useState } from 'react';

/** Rows rendered beyond each edge of the window, in pixels. */
const OVERSCAN_PX = 600;

export interface RowRange {
  first: number;
  /** One past the last row. */
  end: number;
}

export interface RowLayout {
  offsets: number[];
  total: number;
}

export function layoutRows(heights: readonly number[]): RowLayout {
  const offsets: number[] = [];
  let total = 0;
  for (const height of heights) {
    offsets.push(total);
    total += height;
  }
  return { offsets, total };
}

/** The rows that meet [top, bottom] of the list's own coordinates. */
export function rowsInView(layout: RowLayout, heights: readonly number[], top: number, bottom: number): RowRange {
  const { offsets } = layout;
  let low = 0;
  let high = offsets.length;
  while (low < high) {
    const mid = (low + high) >> 1;
    if ((offsets[mid] ?? 0) + (heights[mid] ?? 0) <= top) low = mid + 1;
    else high = mid;
  }
  let end = low;
  while (end < offsets.length && (offsets[end] ?? 0) < bottom) end++;
  return { first: low, end };
}

interface Viewport {
  /** The window's top and bottom in the list's coordinates. */
  top: number;
  bottom: number;
  width: number;
}

function measure(element: HTMLElement): Viewport {
  const rect = element.getBoundingClientRect();
  const height = window.innerHeight || document.documentElement.clientHeight;
  return {
    top: -rect.top,
    bottom: height - rect.top,
    width: element.clientWidth || rect.width || window.innerWidth,
  };
}

/** The list's width and the rows to render, followed through scrolling and resizing. */
export function useWindowedRows(
  container: RefObject<HTMLElement | null>,
  heightsFor: (width: number) => number[],
): { width: number; heights: number[]; layout: RowLayout; range: RowRange } {
  const [viewport, setViewport] = useState<Viewport>(() => ({
    top: 0,
    bottom: typeof window === 'undefined' ? 800 : window.innerHeight,
    width: typeof window === 'undefined' ? 1024 : window.innerWidth,
  }));

  useEffect(() => {
    const element = container.current;
    if (!element) return;
    let frame = 0;
    const update = () => {
      frame = 0;
      const next = measure(element);
      setViewport((current) =>
        current.top === next.top && current.bottom === next.bottom && current.width === next.width ? current : next,
      );
    };
    const schedule = () => {
      if (!frame) frame = requestAnimationFrame(update);
    };
    update();
    window.addEventListener('scroll', schedule, { passive: true });
    window.addEventListener('resize', schedule);
    const observer = typeof ResizeObserver === 'undefined' ? undefined : new ResizeObserver(schedule);
    observer?.observe(element);
    return () => {
      if (frame) cancelAnimationFrame(frame);
      window.removeEventListener('scroll', schedule);
      window.removeEventListener('resize', schedule);
      observer?.disconnect();
    };
  }, [container]);

  const heights = useMemo(() => heightsFor(viewport.width), [heightsFor, viewport.width]);
  const layout = useMemo(() => layoutRows(heights), [heights]);
  const range = rowsInView(layout, heights, viewport.top - OVERSCAN_PX, viewport.bottom + OVERSCAN_PX);
  return { width: viewport.width, heights, layout, range };
}
