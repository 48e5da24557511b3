// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { MAX_FALLBACK_CHAIN, fallbackChain, imageFallbacks, manifestItems, redirectSpine } from './manifestFallbacks';

const opf = (items: string, spine: string) =>
  new DOMParser().parseFromString(
    `<package xmlns="http://www.idpf.org/2007/opf"><manifest>${items}</manifest><spine>${spine}</spine></package>`,
    'application/xml',
  );
const item = (id: string, type: string, fallback?: string) =>
  `<item id="${id}" href="${id}" media-type="${type}"${fallback ? ` fallback="${fallback}"` : ''}/>`;

describe('fallback chains', () => {
  it.each([
    ['a cycle, each item once', item('a', 'x/a', 'b') + item('b', 'x/b', 'a'), ['a', 'b']],
    ['a name of nothing, up to it', item('a', 'x/a', 'gone'), ['a']],
    [
      'a runaway chain, at the bound',
      Array.from({ length: 40 }, (_, i) => item(`i${i}`, 'x/y', `i${i + 1}`)).join(''),
      Array.from({ length: MAX_FALLBACK_CHAIN }, (_, i) => `i${i}`),
    ],
  ])('ends %s', (_label, items, ids) => {
    const all = manifestItems(opf(items, ''));
    const start = all.values().next().value;
    expect(start && fallbackChain(start, all).map((i) => i.id)).toEqual(ids);
  });
});

describe('spine fallbacks', () => {
  it('points each spine item at the first of its chain that can be shown, and names those with none', () => {
    const doc = opf(
      item('json', 'application/json', 'xml') +
        item('xml', 'application/xml', 'page') +
        item('page', 'application/xhtml+xml') +
        item('psd', 'image/vnd.adobe.photoshop', 'psd2') +
        item('psd2', 'image/vnd.adobe.photoshop', 'psd') +
        item('svg', 'image/svg+xml', 'page') +
        item('plain', 'application/xhtml+xml', 'json'),
      '<itemref idref="json"/><itemref idref="psd"/><itemref idref="svg"/><itemref idref="plain"/>',
    );
    const found = redirectSpine(doc);
    expect([...found.replaced]).toEqual([['json', 'page']]);
    expect([...found.unshowable]).toEqual(['psd']);
    expect(Array.from(doc.getElementsByTagName('itemref'), (r) => r.getAttribute('idref'))).toEqual([
      'page',
      'psd',
      'svg',
      'plain',
    ]);
  });
});

describe('image fallbacks', () => {
  it('gives the first drawable image of a chain to what no webview draws, and nothing to what it shows', () => {
    const found = imageFallbacks(
      manifestItems(
        opf(
          item('psd', 'image/vnd.adobe.photoshop', 'tiff') +
            item('tiff', 'image/tiff', 'png') +
            item('png', 'image/png', 'jpg') +
            item('jpg', 'image/jpeg') +
            item('data', 'application/json', 'jpg') +
            item('page', 'application/xhtml+xml', 'png') +
            item('lost', 'image/x-lost', 'gone'),
          '',
        ),
      ),
    );
    expect(Object.fromEntries([...found].map(([id, image]) => [id, image.id]))).toEqual({
      psd: 'png',
      tiff: 'png',
      data: 'jpg',
    });
  });
});
