// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { fixedPageSize } from './fittedPages';

const VIEW = { width: 400, height: 300 };
const html = (head: string) =>
  new DOMParser().parseFromString(`<html><head>${head}</head><body><p>x</p></body></html>`, 'text/html');
const svg = (viewBox: string) =>
  new DOMParser().parseFromString(`<svg xmlns="http://www.w3.org/2000/svg" viewBox="${viewBox}"/>`, 'image/svg+xml');

describe('fixedPageSize', () => {
  it.each<[string, Document, unknown, { width: number; height: number } | null]>([
    [
      'the page’s viewport meta',
      html('<meta name="viewport" content="width=600, height=800"/>'),
      'width=1, height=1',
      { width: 600, height: 800 },
    ],
    [
      'the view’s size for device-width',
      html('<meta name="viewport" content="width=device-width, height=500"/>'),
      undefined,
      { width: 400, height: 500 },
    ],
    [
      'no size from a meta missing a side, whatever the book says',
      html('<meta name="viewport" content="width=600"/>'),
      'width=1, height=1',
      null,
    ],
    ['an SVG page’s view box', svg('0 0 1200 1600'), undefined, { width: 1200, height: 1600 }],
    ['no size from an empty view box', svg('0 0 0 10'), { width: 5, height: 5 }, null],
    ['the book’s viewport text', html(''), 'width=1000, height=1400', { width: 1000, height: 1400 }],
    ['the book’s viewport record', html(''), { width: '700', height: 900 }, { width: 700, height: 900 }],
    ['nothing when nobody names a size', html(''), { width: -1, height: 900 }, null],
  ])('takes %s', (_, doc, bookViewport, expected) => {
    expect(fixedPageSize(doc, bookViewport, VIEW)).toEqual(expected);
  });
});
