import { describe, expect, it } from 'vitest';
import { viewportSize } from './fixedViewport';

const VIEW = { width: 400, height: 300 };

describe('viewportSize', () => {
  it.each([
    ['width=600, height=800', { width: 600, height: 800 }],
    ['width=device-width, height=device-height', VIEW],
    ['width = device-width ; height = 500', { width: 400, height: 500 }],
    ['width=500, height=250, width=1000', { width: 500, height: 250 }],
    ['HEIGHT=250 Width=500 height=900', { width: 500, height: 250 }],
    ['width=600', null],
    ['width=0, height=800', null],
    ['width=wide, height=800', null],
    [`width=600, height=800, ${'x=1, '.repeat(300)}`, null],
  ])('reads %j', (content, size) => {
    expect(viewportSize(content, VIEW)).toEqual(size);
  });
});
