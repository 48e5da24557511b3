// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ArchiveError } from './archive';
import type { RendererBook } from './bookTypes';
import { SECTION_LOAD_LIMIT_MS, showUnloadableSections } from './sectionLoads';

const never = () => new Promise<string>(() => undefined);

function bookOf(loads: Array<() => ReturnType<RendererBook['sections'][number]['load']>>): RendererBook {
  return { sections: loads.map((load, id) => ({ id, size: 1, load })), resolveHref: () => null };
}

describe('section loads', () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('shows one page saying so for a section that is missing, fails or takes too long, and passes the rest through', async () => {
    vi.useFakeTimers();
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const book = bookOf([
      () => 'blob:shown',
      async () => null,
      async () => {
        throw new Error('unreadable');
      },
      never,
    ]);
    const release = showUnloadableSections(book);
    const loads = book.sections.map((s) => Promise.resolve(s.load()));
    await vi.advanceTimersByTimeAsync(SECTION_LOAD_LIMIT_MS - 1);
    expect(await loads[0]).toBe('blob:shown');
    const [missing, failed] = [await loads[1], await loads[2]];
    expect(missing).toMatch(/^blob:/);
    expect(failed).toBe(missing);
    let late: unknown = 'pending';
    loads[3]?.then((v) => (late = v));
    await vi.advanceTimersByTimeAsync(0);
    expect(late).toBe('pending');
    await vi.advanceTimersByTimeAsync(1);
    expect(late).toBe(missing);
    release();
  });

  it('still refuses with a damaged archive', async () => {
    const book = bookOf([
      async () => {
        throw new ArchiveError('"a.xhtml" cannot be unpacked');
      },
    ]);
    showUnloadableSections(book);
    await expect(Promise.resolve(book.sections[0]?.load())).rejects.toBeInstanceOf(ArchiveError);
  });
});
