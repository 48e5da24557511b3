// Book typography in the real webview: the `-epub-` properties of older
// style sheets, wherever a book writes them, upright kana and kanji in
// vertical text, and automatic hyphenation with the system's dictionaries.

import { afterAll, beforeAll, expect, it } from 'vitest';
import { describeWith } from '../lib/requirements';
import { openWebKit, webkitRequirements, type WebKitPage } from './lib/webkit';

let w: WebKitPage;

// One long word per installed hyphenation dictionary.
const LONG_WORDS: [string, string][] = [
  ['en', 'incomprehensibilities'],
  ['de', 'Donaudampfschifffahrtsgesellschaft'],
  ['fr', 'anticonstitutionnellement'],
  ['es', 'electroencefalografista'],
  ['it', 'precipitevolissimevolmente'],
  ['pt', 'inconstitucionalissimamente'],
  ['nl', 'arbeidsongeschiktheidsverzekering'],
  ['ru', 'достопримечательность'],
];

const STYLESHEET = `
#combine { -epub-text-combine: horizontal; }
#combine-horizontal { -epub-text-combine-horizontal: all; }
#fullwidth { -epub-text-transform: -epub-fullwidth; }
#vertical { -epub-writing-mode: vertical-rl; }
#upright { -epub-text-orientation: upright; }`;

const STYLE_ELEMENT = `<style>
#emphasis { -epub-text-emphasis-style: filled sesame; -epub-text-emphasis-position: under left; -epub-text-emphasis-color: rgb(255, 0, 0); }
#emphasis-shorthand { -epub-text-emphasis: open circle; }
#word-break { -epub-word-break: break-all; }
</style>`;

const BODY = `${STYLE_ELEMENT}
<p><span id="combine">12</span> <span id="combine-horizontal">34</span> <span id="fullwidth">ab</span></p>
<p id="vertical">縦</p>
<div id="japanese" style="-epub-writing-mode: vertical-rl; -epub-text-orientation: vertical-right; height: 4em">あ語</div><p id="upright">ab</p>
<p><em id="emphasis">強調</em> <em id="emphasis-shorthand">強調</em> <span id="word-break">text</span></p>
<p id="attribute" style="-epub-line-break: strict; -epub-hyphens: auto; -epub-text-align-last: justify; -epub-text-orientation: sideways-right">x</p>
${LONG_WORDS.map(
  ([
    lang,
    word,
  ]) => `<p lang="${lang}" style="font: 16px/20px serif; width: 5em; margin: 0; overflow-wrap: normal; word-break: normal">
<span id="auto-${lang}" style="display: block; -epub-hyphens: auto">${word}</span>
<span id="manual-${lang}" style="display: block; -epub-hyphens: manual">${word}</span></p>`,
).join('\n')}`;

const OPEN = `
  const [body, stylesheet] = args;
  const docs = {};
  const file = harness.fixtures.makeEpub3({ chapters: [{ title: 'Typography', body }], stylesheet });
  globalThis.book = await harness.engine.openBook({ container: freshContainer(800, 600), file: fileOf(file, 'book.epub'),
    onSectionLoad: (doc, index) => { docs[index] = doc; } });
  await book.goTo(1);
  const doc = await until(() => docs[1], 'the chapter');
  await until(() => doc.readyState === 'complete' && doc.getElementById('combine') && doc.defaultView.getComputedStyle(doc.getElementById('combine')).display, 'the chapter to be styled');
  globalThis.doc = doc;
  return true;`;

describeWith(webkitRequirements(), 'WebKit typography', () => {
  beforeAll(async () => {
    w = await openWebKit();
    await w.run(OPEN, BODY, STYLESHEET);
  }, 120_000);
  afterAll(async () => w?.close());

  it.each([
    ['a style sheet file', 'combine', 'text-combine-upright', 'all'],
    ['a style sheet file', 'combine-horizontal', 'text-combine-upright', 'all'],
    ['a style sheet file', 'fullwidth', 'text-transform', 'full-width'],
    ['a style sheet file', 'vertical', 'writing-mode', 'vertical-rl'],
    ['a style sheet file', 'upright', 'text-orientation', 'upright'],
    ['a style element', 'emphasis', 'text-emphasis-style', 'sesame'],
    ['a style element', 'emphasis', 'text-emphasis-position', 'under left'],
    ['a style element', 'emphasis', 'text-emphasis-color', 'rgb(255, 0, 0)'],
    ['a style element', 'emphasis-shorthand', 'text-emphasis-style', 'open circle'],
    ['a style element', 'word-break', 'word-break', 'break-all'],
    ['a style attribute', 'attribute', 'line-break', 'strict'],
    ['a style attribute', 'attribute', 'hyphens', 'auto'],
    ['a style attribute', 'attribute', 'text-align-last', 'justify'],
    ['a style attribute', 'attribute', 'text-orientation', 'sideways'],
  ])('applies the -epub- form from %s to #%s as %s', async (_, id, property, expected) => {
    const value = await w.run<string>(
      `return doc.defaultView.getComputedStyle(doc.getElementById(args[0])).getPropertyValue(args[1]);`,
      id,
      property,
    );
    expect(value).toBe(expected);
  });

  it('keeps kana and kanji upright in vertical text of mixed orientation', async () => {
    // Each character is painted alone through an SVG image with the Japanese
    // block's computed writing mode and font, once with the block's own
    // orientation and once with each explicit one, and the inked pixels compared.
    const r = await w.run<{ orientation: string; chars: { upright: boolean; sideways: boolean; inked: number }[] }>(`
      const block = doc.getElementById('japanese');
      const cs = doc.defaultView.getComputedStyle(block);
      const ink = async (text, orientation) => {
        const style = 'writing-mode: ' + cs.writingMode + '; text-orientation: ' + orientation + '; font: 40px/60px ' + cs.fontFamily;
        const div = document.createElementNS('http://www.w3.org/1999/xhtml', 'div');
        div.setAttribute('style', style);
        div.textContent = text;
        const svg = '<svg xmlns="http://www.w3.org/2000/svg" width="60" height="60"><foreignObject width="60" height="60">' + new XMLSerializer().serializeToString(div) + '</foreignObject></svg>';
        const img = new Image();
        img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
        await img.decode();
        const canvas = document.createElement('canvas');
        canvas.width = canvas.height = 60;
        const g = canvas.getContext('2d');
        g.drawImage(img, 0, 0);
        return Array.from(g.getImageData(0, 0, 60, 60).data.filter((_, i) => i % 4 === 3), (a) => (a > 0 ? 1 : 0)).join('');
      };
      const chars = [];
      for (const ch of block.textContent) {
        const own = await ink(ch, cs.textOrientation);
        chars.push({ upright: own === (await ink(ch, 'upright')), sideways: own === (await ink(ch, 'sideways')), inked: own.split('1').length - 1 });
      }
      return { orientation: cs.textOrientation, chars };`);
    expect(r.orientation).toBe('mixed');
    expect(r.chars).toHaveLength(2);
    for (const ch of r.chars) {
      expect(ch.inked).toBeGreaterThan(50);
      expect(ch).toMatchObject({ upright: true, sideways: false });
    }
  });

  it.each(LONG_WORDS)('hyphenates a long word in %s at a narrow width', async (lang) => {
    const lines = await w.run<{ auto: number; manual: number }>(
      `const lines = (id) => Math.round(doc.getElementById(id).getBoundingClientRect().height / 20);
      return { auto: lines('auto-' + args[0]), manual: lines('manual-' + args[0]) };`,
      lang,
    );
    // Without a break point the word overflows its one line.
    expect(lines.manual).toBe(1);
    expect(lines.auto).toBeGreaterThan(1);
  });
});
