import { describe, expect, it } from 'vitest';
import { readMarkdownMetadata } from './markdownMetadata';
import { readPlainTextMetadata } from './plainTextMetadata';

const md = (text: string, name = 'notes.md') => readMarkdownMetadata(text.split('\n'), name);

describe('readMarkdownMetadata', () => {
  it('reads front matter fields, quotes, lists and fallbacks', () => {
    const front = [
      '---',
      "title: 'A: B'",
      '# a comment',
      '',
      'authors: [Ann, "Bo", ]',
      'Published: 2001-02-03',
      'keywords:',
      '- one',
      '- "two"',
      'summary: "Short"',
      'lang: de',
      'ISBN: 978-3-16-148410-0',
      'series: Saga',
      'series_index: 2.5',
      'publisher:',
      '...',
      '# Heading ignored',
    ].join('\n');
    expect(md(front)).toEqual({
      title: 'A: B',
      author: 'Ann, Bo',
      publishedDate: '2001-02-03',
      subjects: ['one', 'two'],
      description: 'Short',
      language: 'de',
      identifier: '978-3-16-148410-0',
      seriesName: 'Saga',
      seriesIndex: 2.5,
    });
  });

  it.each([
    [
      'the first level-one heading after the front matter',
      '---\ntags: a, b\n---\n## Sub\n#  Real title \n# Later',
      'Real title',
    ],
    ['the file name without a front matter end', '---\ntitle: Never closed\n\nbody', 'Draft Notes'],
    ['the file name when nothing else names it', 'plain body\n#not heading', 'Draft Notes'],
  ])('takes the title from %s', (_label, text, title) => {
    expect(md(text, 'Draft Notes.markdown').title).toBe(title);
  });

  it('ignores a series index that is no number and splits text tags at commas', () => {
    expect(md('---\ntitle: T\nseries_index: two\ntags: a, ,b\n---')).toEqual({ title: 'T', subjects: ['a', 'b'] });
  });
});

describe('readPlainTextMetadata', () => {
  it.each([
    ['《三体》刘慈欣.txt', '', { title: '三体', author: '刘慈欣' }],
    ['《三体》 - 刘慈欣.txt', '', { title: '三体', author: '刘慈欣' }],
    ['刘慈欣《三体》.txt', '', { title: '三体', author: '刘慈欣' }],
    ['《三体》.txt', '', { title: '三体' }],
    ['[刘慈欣]三体.txt', '', { title: '三体', author: '刘慈欣' }],
    ['【刘慈欣】_三体.txt', '', { title: '三体', author: '刘慈欣' }],
    ['三体_刘慈欣.txt', '', { title: '三体', author: '刘慈欣' }],
    ['三体 刘慈欣.txt', '', { title: '三体', author: '刘慈欣' }],
    ['Moby Dick.txt', '', { title: 'Moby Dick' }],
    ['My_Book_Notes.txt', '', { title: 'My_Book_Notes' }],
    ['三体 一个很长很长的作者名字.txt', '', { title: '三体 一个很长很长的作者名字' }],
  ])('%s', (name, text, meta) => {
    expect(readPlainTextMetadata(text, name)).toEqual(meta);
  });

  it.each([
    ['labels in the text', 'notes.txt', '\n书名：三体\n作者 ： 刘慈欣\n', { title: '三体', author: '刘慈欣' }],
    ['English labels', 'notes.txt', 'Title: Dune\nAUTHOR: Frank Herbert', { title: 'Dune', author: 'Frank Herbert' }],
    ['an empty title keeps the previous one', 'notes.txt', 'title:\n', { title: 'notes' }],
    [
      'the file name author wins over the text',
      '三体_刘慈欣.txt',
      '作者：别人\n书名：别的',
      { title: '三体', author: '刘慈欣' },
    ],
    [
      'lines longer than 40 characters are skipped',
      'n.txt',
      `作者：${'长'.repeat(41)}\n作者：短`,
      { title: 'n', author: '短' },
    ],
    ['only the first 20 non-blank lines count', 'n.txt', `${'x\n\n'.repeat(20)}作者：晚`, { title: 'n' }],
  ])('%s', (_label, name, text, meta) => {
    expect(readPlainTextMetadata(text, name)).toEqual(meta);
  });
});
