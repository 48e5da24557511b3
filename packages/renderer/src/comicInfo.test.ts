import { describe, expect, it } from 'vitest';
import { MAX_COMIC_INFO_BYTES, parseComicInfo } from './comicInfo';
import { normalizeBookMetadata } from './metadata';

const FULL = `<?xml version="1.0" encoding="utf-8"?>
<ComicInfo xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <Title>The &amp; Issue &#x263A; &#9731;</Title>
  <Series>Night Watch</Series>
  <Number>12.5</Number>
  <Summary><![CDATA[Dark <b>streets</b> & rain.]]></Summary>
  <Writer>Ann Writer</Writer>
  <Penciller>Pen Cil</Penciller>
  <Publisher>Panel Press</Publisher>
  <Genre>Crime, Noir</Genre>
  <Tags>noir, city</Tags>
  <LanguageISO>fr</LanguageISO>
  <Year>2021</Year><Month>3</Month><Day>7</Day>
</ComicInfo>`;

describe('ComicInfo', () => {
  it('reads every field into the normalised metadata', () => {
    expect(normalizeBookMetadata(parseComicInfo(FULL))).toEqual({
      title: 'The & Issue ☺ ☃',
      author: 'Ann Writer',
      language: 'fr',
      publisher: 'Panel Press',
      publishedDate: '2021-03-07',
      subjects: ['Crime', 'Noir', 'noir', 'city'],
      description: 'Dark <b>streets</b> & rain.',
      seriesName: 'Night Watch',
      seriesIndex: 12.5,
    });
  });

  it.each([
    ['a penciller stands in for a missing writer', '<Penciller>Pen Cil</Penciller>', { author: ['Pen Cil'] }],
    ['a web address is no author', '<Writer>https://example.org/me</Writer><Title>T</Title>', { title: 'T' }],
    ['element names in any case', '<title>lower</title>', { title: 'lower' }],
    ['the first element of a name', '<Title>one</Title><Title>two</Title>', { title: 'one' }],
    ['commented-out elements are not read', '<!-- <Title>old</Title> --><Title>new</Title>', { title: 'new' }],
    ['markup inside an element is dropped', '<Title>A <i>B</i> &lt;C&gt;</Title>', { title: 'A B <C>' }],
    ['a year alone', '<Year>1999</Year><Day>4</Day>', { published: '1999' }],
    ['a year and month', '<Year>1999</Year><Month>11</Month>', { published: '1999-11' }],
    ['a malformed year gives no date', '<Year>19999</Year><Month>1</Month>', null],
    [
      'a series number that is no number',
      '<Series>S</Series><Number>one</Number>',
      { belongsTo: { series: { name: 'S' } } },
    ],
    ['blank elements count as missing', '<Title>  </Title><Writer/>', null],
    ['an unclosed element is missing', '<Title>never closed', null],
    ['an undefined entity stays as written', '<Title>&nbsp;&#0;&#xD800;</Title>', { title: '&nbsp;&#0;&#xD800;' }],
    ['no ComicInfo elements at all', '<html><body>not metadata</body></html>', null],
  ])('%s', (_, xml, expected) => {
    expect(parseComicInfo(`<ComicInfo>${xml}</ComicInfo>`)).toEqual(expected);
  });

  it('ignores an oversized file', () => {
    expect(parseComicInfo(`<ComicInfo><Title>T</Title>${' '.repeat(MAX_COMIC_INFO_BYTES)}</ComicInfo>`)).toBeNull();
  });

  // A scan that went back over the text for each opening would not finish in the test's time limit.
  it('reads unclosed openings in one pass', () => {
    const hostile = `<ComicInfo>${'<Title <!-- <![CDATA[ <'.repeat(40_000)}</ComicInfo>`;
    expect(parseComicInfo(hostile)).toBeNull();
  });
});
