import { describe, expect, it } from 'vitest';
import { currentTocEntry, flattenToc, MAX_TOC_DEPTH, MAX_TOC_ENTRIES, type TocSource } from './tocEntries';

const TOC: TocSource[] = [
  { label: 'Part  One\n', href: 'p1.xhtml', subitems: [{ label: 'Chapter 1', href: 'c1.xhtml#a' }] },
  { label: 'Untitled part', href: '' },
  { label: 'Chapter 1', href: 'c2.xhtml' },
];

describe('flattenToc', () => {
  it('lists entries in reading order with their depth and tidied labels', () => {
    expect(flattenToc(TOC).map(({ label, href, depth }) => [label, href, depth])).toEqual([
      ['Part One', 'p1.xhtml', 0],
      ['Chapter 1', 'c1.xhtml#a', 1],
      ['Untitled part', '', 0],
      ['Chapter 1', 'c2.xhtml', 0],
    ]);
  });

  it('survives a table nested far deeper than it shows, and cuts a huge one', () => {
    let deep: TocSource = { label: 'leaf', href: 'leaf.xhtml' };
    for (let i = 0; i < 20_000; i++) deep = { label: `level ${i}`, href: '', subitems: [deep] };
    const entries = flattenToc([deep]);
    expect(entries).toHaveLength(MAX_TOC_ENTRIES);
    expect(Math.max(...entries.map((entry) => entry.depth))).toBe(MAX_TOC_DEPTH);
  });
});

describe('currentTocEntry', () => {
  const entries = flattenToc(TOC);
  it.each<[string, { tocHref?: string; tocLabel?: string } | undefined, number | undefined]>([
    ['by href first', { tocHref: 'c2.xhtml', tocLabel: 'Chapter 1' }, 3],
    ['by label when no href matches, the first of that label', { tocHref: 'gone.xhtml', tocLabel: 'Chapter 1' }, 1],
    ['not by an empty label', { tocLabel: '  ' }, undefined],
    ['none before the first relocation', undefined, undefined],
  ])('%s', (_, at, id) => {
    expect(currentTocEntry(entries, at)?.id).toBe(id);
  });
});
