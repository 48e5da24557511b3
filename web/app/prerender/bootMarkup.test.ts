import { describe, expect, it } from 'vitest';
import { injectBootMarkup } from './bootMarkup';

describe('injectBootMarkup', () => {
  it('puts the markup into the root element inside an inert, hidden wrapper', () => {
    const page = '<body>\n    <div id="root"></div>\n  </body>';
    expect(injectBootMarkup(page, '<main id="main">Library</main>')).toBe(
      '<body>\n    <div id="root"><div data-ovra-boot="" inert="" aria-hidden="true"><main id="main">Library</main></div></div>\n  </body>',
    );
  });

  it.each([
    ['no root element', '<body></body>'],
    ['a root that already has content', '<div id="root"><p>x</p></div>'],
    ['two root elements', '<div id="root"></div><div id="root"></div>'],
  ])('refuses a document with %s', (_name, page) => {
    expect(() => injectBootMarkup(page, '<p>x</p>')).toThrow('exactly one empty');
  });
});
