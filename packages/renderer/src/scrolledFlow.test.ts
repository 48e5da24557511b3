import { describe, expect, it } from 'vitest';
import { scrolledVisiblePart, scrollToMiddleDistance } from './scrolledFlow';

describe('scrolled flow', () => {
  it.each([
    { start: 0, size: 400, viewSize: 4000, part: 0.1 },
    { start: 3800, size: 400, viewSize: 4000, part: 0.05 },
    { start: 0, size: 400, viewSize: 300, part: 1 },
    { start: 0, size: 400, viewSize: 0, part: 0 },
  ])('shows $part of a strip of $viewSize from $start in a view of $size', ({ part, ...at }) => {
    expect(scrolledVisiblePart(at)).toBeCloseTo(part, 12);
  });

  it.each([
    { case: 'forward within the strip', offset: 150, start: 1000, distance: 150 },
    { case: 'back within the strip', offset: -150, start: 1000, distance: -150 },
    { case: 'forward up to the end', offset: 500, start: 3300, distance: 300 },
    { case: 'back up to the start', offset: -500, start: 120, distance: -120 },
    // At an end the renderer would move to the next or previous section.
    { case: 'not forward at the end', offset: 200, start: 3598, distance: 0 },
    { case: 'not back at the start', offset: -200, start: 0, distance: 0 },
    { case: 'not at all when already there', offset: 0.6, start: 1000, distance: 0 },
  ])('scrolls $case', ({ offset, start, distance }) => {
    expect(scrollToMiddleDistance(offset, { start, size: 400, viewSize: 4000 })).toBe(distance);
  });
});
