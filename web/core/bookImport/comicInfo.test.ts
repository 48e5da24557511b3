import { describe, expect, it } from 'vitest';
import { parseComicInfoXml, readComicInfoBytes } from './comicInfo';
import { writeStoredZip } from './storedZip';

describe('parseComicInfoXml', () => {
  it('maps the fields, first element of each name, any case', () => {
    const xml = `<?xml version="1.0"?>
      <ComicInfo>
        <title>  The &amp; &#x41;&#66; <![CDATA[<raw> &amp;]]> </title>
        <Title>Second</Title>
        <Series>Saga</Series><Number>4.5</Number>
        <Writer>https://scans.example</Writer><Penciller>Pen Ciller</Penciller>
        <!-- <Publisher>Commented</Publisher> -->
        <Publisher>Pub</Publisher><Summary>Sum</Summary><LanguageISO>ja</LanguageISO>
        <Genre>Action, , Drama</Genre><Year>2003</Year><Month>7</Month><Day>9</Day>
        <GTIN> </GTIN><Web>https://example.org/c</Web>
      </ComicInfo>`;
    expect(parseComicInfoXml(xml)).toEqual({
      title: 'The & AB <raw> &amp;',
      seriesName: 'Saga',
      seriesIndex: 4.5,
      publisher: 'Pub',
      description: 'Sum',
      language: 'ja',
      subjects: ['Action', 'Drama'],
      publishedDate: '2003-07-09',
      identifier: 'https://example.org/c',
    });
  });

  it.each([
    ['<Writer>Ann</Writer><Penciller>Bo</Penciller>', { author: 'Ann' }],
    ['<Year>99</Year><Day>3</Day>', { publishedDate: '99' }],
    ['<Year>12345</Year><Month>1</Month>', undefined],
    ['<Number>one</Number><GTIN>978</GTIN>', { identifier: '978' }],
    ['<Title></Title>', undefined],
    ['<Title>unclosed', undefined],
  ])('%s', (xml, meta) => {
    expect(parseComicInfoXml(`<ComicInfo>${xml}</ComicInfo>`)).toEqual(meta);
  });
});

describe('readComicInfoBytes', () => {
  const zip = (path: string, xml: string) =>
    writeStoredZip([
      { path: '1.jpg', bytes: new Uint8Array([1]) },
      { path, bytes: new TextEncoder().encode(xml) },
    ]);

  it.each([
    ['at the root', zip('ComicInfo.xml', '<Title>Root</Title>'), { title: 'Root' }],
    ['in a folder, any case', zip('vol/COMICINFO.XML', '<Title>Nested</Title>'), { title: 'Nested' }],
    ['absent', zip('notes.xml', '<Title>No</Title>'), undefined],
    ['in something that is no ZIP', new TextEncoder().encode('PK but not a zip'), undefined],
    ['in a file too short', new Uint8Array([0x50, 0x4b]), undefined],
  ])('finds ComicInfo.xml %s', (_label, bytes, meta) => {
    expect(readComicInfoBytes(bytes)).toEqual(meta);
  });
});
