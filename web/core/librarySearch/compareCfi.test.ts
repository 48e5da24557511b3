import { describe, expect, it } from 'vitest';
import { compareCfi } from './compareCfi';

describe('compareCfi', () => {
  it.each([
    ['epubcfi(/6/4!/4/2/1:0)', 'epubcfi(/6/10!/4/2/1:0)', -1],
    ['epubcfi(/6/4)', 'epubcfi(/6/10)', -1],
    ['epubcfi(/6/4!/4/2/1:9)', 'epubcfi(/6/4!/4/2/1:10)', -1],
    ['epubcfi(/6/4!/4/2/1:10)', 'epubcfi(/6/4!/4/2/1:10)', 0],
    ['epubcfi(/6/4!/4/10/1:0)', 'epubcfi(/6/4!/4/2/1:500)', 1],
    // A parent position comes before a position inside it.
    ['epubcfi(/6/4!/4)', 'epubcfi(/6/4!/4/2/1:0)', -1],
    ['epubcfi(/6/4!)', 'epubcfi(/6/4!/2)', -1],
    // Ids and escaped brackets inside them are assertions, not positions.
    ['epubcfi(/6/4[ch^]1]!/4[p^,2]/1:3)', 'epubcfi(/6/4!/4/1:3)', 0],
    ['epubcfi(/6/4!/4/1:3[,text])', 'epubcfi(/6/4!/4/1:4)', -1],
    // A range is placed by its start, then its end.
    ['epubcfi(/6/4!/4,/2/1:5,/6/1:2)', 'epubcfi(/6/4!/4/2/1:5)', 1],
    ['epubcfi(/6/4!/4,/2/1:5,/6/1:2)', 'epubcfi(/6/4!/4,/2/1:5,/10/1:0)', -1],
    ['epubcfi(/6/4!/4,/2/1:5,/6/1:2)', 'epubcfi(/6/4!/4/2/1:6)', -1],
    // What is no CFI sorts last, nothing after it.
    ['epubcfi(/6/4)', 'not a cfi', -1],
    ['epubcfi(/6/x)', 'epubcfi(/6/4)', 1],
    [null, 'epubcfi(/6/4)', 1],
    ['garbage', null, -1],
    [null, null, 0],
  ])('%j against %j gives %i', (a, b, expected) => {
    expect(compareCfi(a, b)).toBe(expected);
    expect(compareCfi(b, a)).toBe(-expected || 0);
  });
});
