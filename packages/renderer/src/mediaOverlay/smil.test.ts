// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import type { MediaOverlayFragment } from '../mediaOverlayTypes';
import { fragmentAt } from './fragmentAt';
import { resolveActiveClass, packageProperty } from './bookOverlays';
import { parseSmil, resolveBookHref } from './smil';

const smil = (body: string) =>
  `<?xml version="1.0" encoding="UTF-8"?><smil xmlns="http://www.w3.org/ns/SMIL" xmlns:epub="http://www.idpf.org/2007/ops" version="3.0"><body>${body}</body></smil>`;
const par = (text: string, audio: string) => `<par><text src="${text}"/><audio ${audio}/></par>`;
const AUDIO = new Set(['OEBPS/audio/one.wav', 'OEBPS/audio/two words.wav']);
const parse = (body: string, maxPars?: number) =>
  parseSmil(smil(body), 'OEBPS/smil/ch1.smil', { hasAudio: (p) => AUDIO.has(p), maxPars });

describe('reading a SMIL file', () => {
  it('gives the pars in document order, nested sequences included, with paths resolved from the file', () => {
    const fragments = parse(
      par('../ch1.xhtml#p1', 'src="../audio/one.wav" clipBegin="0:00:00.000" clipEnd="0:00:01.500"') +
        `<seq epub:textref="../ch1.xhtml#list">${par('../ch1.xhtml#li1', 'src="../audio/two%20words.wav" clipBegin="500ms" clipEnd="npt=2s"')}</seq>` +
        par('../ch1.xhtml#p2', 'src="../audio/one.wav" clipBegin="1.5s"'),
    );
    expect(fragments).toEqual<MediaOverlayFragment[]>([
      { textHref: 'OEBPS/ch1.xhtml', textId: 'p1', audioHref: 'OEBPS/audio/one.wav', clipBegin: 0, clipEnd: 1.5 },
      {
        textHref: 'OEBPS/ch1.xhtml',
        textId: 'li1',
        audioHref: 'OEBPS/audio/two words.wav',
        clipBegin: 0.5,
        clipEnd: 2,
      },
      { textHref: 'OEBPS/ch1.xhtml', textId: 'p2', audioHref: 'OEBPS/audio/one.wav', clipBegin: 1.5, clipEnd: null },
    ]);
  });

  it('starts a clip without clipBegin at the start of its audio', () => {
    expect(parse(par('../ch1.xhtml#p1', 'src="../audio/one.wav" clipEnd="2s"'))[0]).toMatchObject({
      clipBegin: 0,
      clipEnd: 2,
    });
  });

  it.each([
    ['audio the book does not hold', par('../ch1.xhtml#a', 'src="../audio/missing.wav"')],
    ['audio from the network', par('../ch1.xhtml#a', 'src="https://example.com/one.wav"')],
    ['a clip ending before it begins', par('../ch1.xhtml#a', 'src="../audio/one.wav" clipBegin="2s" clipEnd="1s"')],
    ['a clip of no length', par('../ch1.xhtml#a', 'src="../audio/one.wav" clipBegin="2s" clipEnd="2s"')],
    ['an unreadable begin', par('../ch1.xhtml#a', 'src="../audio/one.wav" clipBegin="soon"')],
    ['an unreadable end', par('../ch1.xhtml#a', 'src="../audio/one.wav" clipEnd="later"')],
    ['a par without audio', '<par><text src="../ch1.xhtml#a"/></par>'],
    ['a par without text', '<par><audio src="../audio/one.wav"/></par>'],
    ['audio without a source', par('../ch1.xhtml#a', 'clipEnd="1s"')],
  ])('leaves out a par with %s and keeps the rest', (_, bad) => {
    const good = par('../ch1.xhtml#ok', 'src="../audio/one.wav" clipEnd="1s"');
    expect(parse(bad + good).map((f) => f.textId)).toEqual(['ok']);
  });

  it.each([
    ['is not XML', '<smil><body><par>'],
    ['is not SMIL', '<?xml version="1.0"?><html><body><par/></body></html>'],
    ['is empty', ''],
  ])('gives nothing for a file that %s', (_, text) => {
    expect(parseSmil(text, 'a.smil')).toEqual([]);
  });

  it('reads no more pars than its cap', () => {
    const many = Array.from({ length: 30 }, (_, i) => par(`ch.xhtml#p${i}`, 'src="../audio/one.wav"')).join('');
    expect(parse(many, 10)).toHaveLength(10);
  });

  it('reads no file over its size cap', () => {
    const padding = `<!--${'x'.repeat(4 * 1024 * 1024)}-->`;
    expect(parse(par('../ch1.xhtml#p1', 'src="../audio/one.wav"') + padding)).toEqual([]);
  });
});

describe('book paths', () => {
  it.each<[string, string, { path: string; fragment: string } | null]>([
    ['../text/ch1.xhtml#p1', 'OEBPS/smil/a.smil', { path: 'OEBPS/text/ch1.xhtml', fragment: 'p1' }],
    ['ch%201.xhtml', 'a.smil', { path: 'ch 1.xhtml', fragment: '' }],
    ['../../../../up.wav', 'OEBPS/a.smil', { path: 'up.wav', fragment: '' }],
    ['http://example.com/a.wav', 'a.smil', null],
    ['data:audio/wav;base64,AAAA', 'a.smil', null],
    ['%E0%A4%A.wav', 'a.smil', null],
    ['  ', 'a.smil', null],
  ])('resolve %j from %s', (href, base, expected) => {
    expect(resolveBookHref(href, base)).toEqual(expected);
  });
});

describe('the active class', () => {
  it.each([
    ['-epub-media-overlay-active', '-epub-media-overlay-active'],
    ['  narrating ', 'narrating'],
    ['two classes', 'ovra-mo-active'],
    ['x"><script>', 'ovra-mo-active'],
    ['ovra-vocab-known', 'ovra-mo-active'],
    ['', 'ovra-mo-active'],
    [undefined, 'ovra-mo-active'],
  ])('for %j is %j', (given, expected) => {
    expect(resolveActiveClass(given)).toBe(expected);
  });

  it('is read from the package metadata, not from a property refining an item', () => {
    const opf = new DOMParser().parseFromString(
      `<package xmlns="http://www.idpf.org/2007/opf"><metadata>
        <meta property="media:active-class" refines="#ch1">wrong</meta>
        <meta property="media:active-class"> -epub-media-overlay-active </meta>
      </metadata></package>`,
      'application/xml',
    );
    expect(packageProperty(opf, 'media:active-class')).toBe('-epub-media-overlay-active');
    expect(packageProperty(opf, 'media:playback-active-class')).toBeNull();
  });
});

describe('the fragment at a point', () => {
  const doc = new DOMParser().parseFromString(
    '<html><body><p id="intro">Intro</p><p id="a">One <span id="a1">inner</span></p><p id="gap">Gap</p><p id="b">Two</p><p id="end">End</p></body></html>',
    'text/html',
  );
  const f = (textId: string): MediaOverlayFragment => ({
    textHref: 'ch.xhtml',
    textId,
    audioHref: 'a.wav',
    clipBegin: 0,
    clipEnd: null,
  });
  const list = [f('a'), f('a1'), f('b'), f('missing')];
  const el = (id: string) => doc.getElementById(id) as Element;

  it.each([
    ['inside an element is the innermost fragment holding it', el('a1').firstChild as Node, 1],
    ['in a fragment element outside its inner one is that fragment', el('a').firstChild as Node, 0],
    ['before every fragment is the first', el('intro'), 0],
    ['between fragments is the next', el('gap').firstChild as Node, 2],
    ['past every fragment is none', el('end'), -1],
  ])('%s', (_, node, expected) => {
    expect(fragmentAt(doc, list, node, 0)).toBe(expected);
  });

  it('takes the child a boundary point of an element stands before', () => {
    expect(fragmentAt(doc, list, doc.body, 3)).toBe(2);
  });
});
