// The scrolled flow in a real browser: a section is one strip that page
// turns scroll through a screen at a time, positions count what is on
// screen, and paragraph focus brings its paragraph to the middle.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openHarness, type HarnessPage } from './lib/chromium';

/* eslint-disable @typescript-eslint/no-explicit-any */
declare const harness: any;
declare const fileOf: (bytes: Uint8Array, name: string, type?: string) => File;
declare const freshContainer: (w?: number, h?: number) => HTMLElement;

interface Strip {
  index: number;
  start: number;
  size: number;
}

interface Location {
  current: number;
  next: number;
  total: number;
}

let h: HarnessPage;
beforeAll(async () => {
  h = await openHarness();
  await h.page.evaluate(() => {
    // Each test opens its own book, in a fresh container that replaces the last.
    (globalThis as any).openScrolled = async (writingMode = 'auto') => {
      const container = freshContainer(700, 500);
      const book = await harness.engine.openBook({
        container,
        // Two long chapters: a screen shows several locations of 1,500 size units.
        file: fileOf(harness.fixtures.makeLongEpub(2, 80, 60), 'long.epub'),
        config: { flow: 'scrolled', fontSizePx: 12, writingMode },
      });
      const paginator = container.querySelector('foliate-paginator') as any;
      const locations: Location[] = [];
      book.on('relocate', (r: { location: Location }) => locations.push(r.location));
      const strip = (): Strip => ({ index: book.getCurrentIndex(), start: paginator.start, size: paginator.size });
      return { book, paginator, strip, locations };
    };
  });
});
afterAll(async () => h?.close());

describe('scrolled flow', () => {
  it('turns by one screen within the section from the moment it opens, forward and back', async () => {
    const r = await h.page.evaluate(async () => {
      const { book, strip } = await (globalThis as any).openScrolled();
      const seen: Strip[] = [strip()];
      await book.next();
      seen.push(strip());
      await book.next();
      seen.push(strip());
      await book.prev();
      seen.push(strip());
      return seen;
    });
    const [opened, one, two, back] = r as [Strip, Strip, Strip, Strip];
    expect(new Set(r.map((s) => s.index)).size).toBe(1);
    expect(opened.size).toBeGreaterThan(400);
    expect(one.start - opened.start).toBeCloseTo(opened.size, 0);
    expect(two.start - one.start).toBeCloseTo(opened.size, 0);
    expect(back.start).toBeCloseTo(one.start, 0);
  });

  it('reports as next location the one where the screen ends, which is where the next screen starts', async () => {
    const r = await h.page.evaluate(async () => {
      const { book, locations } = await (globalThis as any).openScrolled();
      await book.next();
      const here = locations.at(-1) as Location;
      await book.next();
      return { here, after: locations.at(-1) as Location };
    });
    expect(r.here.next - r.here.current).toBeGreaterThanOrEqual(2);
    expect(Math.abs(r.after.current - r.here.next)).toBeLessThanOrEqual(1);
    expect(r.after.next).toBeGreaterThan(r.here.next);
  });

  // Vertical text scrolls sideways: its middle is across the view.
  it.each(['auto', 'vertical-rl'])(
    'brings the focused paragraph to the middle of the view (writing mode %s)',
    async (writingMode) => {
      const r = await h.page.evaluate(async (writingMode) => {
        const { book, paginator } = await (globalThis as any).openScrolled(writingMode);
        await book.next();
        const doc: Document = paginator.getContents()[0].doc;
        const vertical = writingMode !== 'auto';
        const offsetFromMiddle = () => {
          const el = doc.querySelector('[data-ovra-pf-focus]') as HTMLElement;
          const box = el.getBoundingClientRect();
          const frame = (doc.defaultView!.frameElement as HTMLElement).getBoundingClientRect();
          const view = paginator.getBoundingClientRect();
          return vertical
            ? frame.left + box.left + box.width / 2 - (view.left + view.width / 2)
            : frame.top + box.top + box.height / 2 - (view.top + view.height / 2);
        };
        book.paragraphFocus.enable(0.3);
        const steps: { offset: number; index: number }[] = [];
        for (let i = 0; i < 3; i++) {
          await book.paragraphFocus.next();
          steps.push({ offset: offsetFromMiddle(), index: book.getCurrentIndex() });
        }
        book.paragraphFocus.disable();
        return steps;
      }, writingMode);
      for (const { offset, index } of r) {
        expect(index).toBe(1);
        expect(Math.abs(offset)).toBeLessThanOrEqual(1);
      }
    },
  );
});
