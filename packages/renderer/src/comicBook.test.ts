import { describe, expect, it } from 'vitest';
import { comicPageNames } from './comicBook';

describe('comic pages', () => {
  it('keeps images of any extension case and orders them as numbered', () => {
    const names = [
      'p10.JPG',
      'p2.png',
      'ComicInfo.xml',
      'notes.txt',
      'p1.Jpeg',
      'b/',
      'a/p3.WEBP',
      'P2.png',
      'p02.png',
    ];
    expect(comicPageNames(names)).toEqual(['a/p3.WEBP', 'p1.Jpeg', 'P2.png', 'p02.png', 'p2.png', 'p10.JPG']);
  });
});
