// Page-side scenarios for positions under painted readings and glosses, run
// alike in Chromium and in the real webview. Each paints a section through
// the bridges, takes positions from the engine (selections, word-cursor
// steps, highlights, page starts), takes the paint away and takes the same
// positions again, and returns both for the test to compare.
//
// A point is [paragraph id, ruby number in it, kind]; the kinds place it
// before, at, inside or after that ruby, or inside its reading.

export type PointKind = 'before' | 'at ruby' | 'in base' | 'base end' | 'in reading' | 'after';
export type PointSpec = [string, number, PointKind];
export interface RangeCase {
  name: string;
  start: PointSpec;
  end: PointSpec;
}

/** Endpoints before, at, inside and after ruby over Chinese (one ruby per character). */
export const ZH_CASES: RangeCase[] = [
  { name: 'before ruby → in a reading', start: ['zh', 6, 'before'], end: ['zh', 7, 'in reading'] },
  { name: 'at a ruby → end of a base', start: ['zh', 6, 'at ruby'], end: ['zh', 8, 'base end'] },
  { name: 'in a base → after ruby', start: ['zh', 2, 'in base'], end: ['zh', 5, 'after'] },
  { name: 'in a reading → in a base', start: ['zh', 1, 'in reading'], end: ['zh', 9, 'in base'] },
  { name: 'end of a base → in a reading', start: ['zh', 3, 'base end'], end: ['zh', 9, 'in reading'] },
  { name: 'after ruby → at a ruby', start: ['zh', 5, 'after'], end: ['zh', 12, 'at ruby'] },
];

/** The same over English glosses and Russian stress marks, and across the two paragraphs. */
export const LATIN_CASES: RangeCase[] = [
  { name: 'before a gloss → in a glossed word', start: ['en', 0, 'before'], end: ['en', 1, 'in base'] },
  { name: 'in a glossed word → in a gloss', start: ['en', 1, 'in base'], end: ['en', 2, 'in reading'] },
  { name: 'in a gloss → after a gloss', start: ['en', 0, 'in reading'], end: ['en', 3, 'after'] },
  { name: 'end of a glossed word → in a glossed word', start: ['en', 2, 'base end'], end: ['en', 4, 'in base'] },
  { name: 'before a stress → in a stress mark', start: ['ru', 0, 'before'], end: ['ru', 1, 'in reading'] },
  { name: 'in a stressed letter → after a stress', start: ['ru', 2, 'in base'], end: ['ru', 3, 'after'] },
  { name: 'in a stress mark → end of a stressed letter', start: ['ru', 3, 'in reading'], end: ['ru', 5, 'base end'] },
  { name: 'in a gloss → in a stressed letter', start: ['en', 4, 'in reading'], end: ['ru', 1, 'in base'] },
];

export const POSITIONS_PAGE = `
globalThis.positions = (() => {
  const ZH = '我们学习中文，你呢？他说中文很难，可是很有意思。';
  const EN = 'The extraordinary philosopher contemplated unbelievable questions quietly. ';
  const RU = 'Молоко стоит на столе, а кошка смотрит на него каждый день. ';
  const docs = {};
  let book, raw, container, bytes;

  const paginator = () => container.querySelector('foliate-paginator');
  const readText = (range) => {
    const copy = range.cloneContents();
    for (const rt of copy.querySelectorAll('rt')) rt.remove();
    return copy.textContent;
  };
  const paragraphText = (p) => {
    const r = p.ownerDocument.createRange();
    r.selectNodeContents(p);
    return readText(r);
  };
  /** The offset in the paragraph's unpainted text of a boundary point. */
  const offsetIn = (p, node, offset) => {
    if (!p.contains(node)) return p.compareDocumentPosition(node) & 2 ? 0 : paragraphText(p).length;
    const r = p.ownerDocument.createRange();
    r.setStart(p, 0);
    r.setEnd(node, offset);
    return readText(r).length;
  };
  const kindOf = (node) => {
    const el = node.nodeType === 1 ? node : node.parentElement;
    if (el.closest('rt')) return 'reading';
    if (el.closest('ruby')) return node.nodeType === 1 ? 'ruby' : 'base';
    return node.nodeType === 3 ? 'text' : 'element';
  };

  function readings(text) {
    const out = [];
    // Readings wider than their characters, so painting them moves the text to later pages.
    for (const m of text.matchAll(/\\p{Script=Han}/gu)) out.push({ start: m.index, end: m.index + 1, reading: 'zhuàng', tone: 4 });
    // A stress mark over the second letter of every word of five letters or more.
    for (const m of text.matchAll(/\\p{Script=Cyrillic}{5,}/gu)) out.push({ start: m.index + 1, end: m.index + 2, reading: 'ˈ' });
    return out;
  }

  /** Glosses over English words of nine letters or more, then readings over Chinese and Russian. */
  function paint(index) {
    let glossRuns = [];
    let aidRuns = [];
    book.wordWise.observe({ onSection: (i, r) => { if (i === index) glossRuns = r; } });
    book.wordWise.paint(index, glossRuns.filter((r) => !/[^\\x00-\\x7f]/.test(r.text)).map((r) => ({
      runIndex: r.runIndex,
      words: [...r.text.matchAll(/[A-Za-z]{9,}/g)].map((m) => ({ start: m.index, end: m.index + m[0].length, base: m[0], gloss: 'gloss' })),
    })));
    book.readingAids.observe({ onSection: (i, r) => { if (i === index) aidRuns = r; } });
    book.readingAids.paint(index, aidRuns.map((r) => ({ runIndex: r.runIndex, chars: readings(r.text) })));
    return docs[index].querySelectorAll('ruby').length;
  }
  function unpaint() {
    book.readingAids.teardown();
    book.wordWise.teardown();
  }

  function pointAt(doc, [pid, k, kind]) {
    const p = doc.getElementById(pid);
    const ruby = p.querySelectorAll('ruby')[k];
    const base = ruby.firstChild;
    const reading = ruby.lastChild.firstChild;
    const at = Array.prototype.indexOf.call(p.childNodes, ruby);
    const prev = ruby.previousSibling;
    const next = ruby.nextSibling;
    switch (kind) {
      case 'before': return prev?.nodeType === 3 ? [prev, prev.data.length - 1] : [p, at];
      case 'at ruby': return [p, at];
      case 'in base': return [base, Math.floor(base.data.length / 2)];
      case 'base end': return [base, base.data.length];
      case 'in reading': return [reading, 1];
      case 'after': return next?.nodeType === 3 ? [next, 1] : [p, at + 1];
    }
    throw new Error('no point kind ' + kind);
  }
  const rangeOf = (doc, [s, so], [e, eo]) => {
    const range = doc.createRange();
    range.setStart(s, so);
    range.setEnd(e, eo);
    return range;
  };
  /** A case's range in the painted section, and where its ends are in the unpainted text. */
  function paintedCase(doc, c) {
    const s = pointAt(doc, c.start);
    const e = pointAt(doc, c.end);
    return {
      range: rangeOf(doc, s, e),
      from: [c.start[0], offsetIn(doc.getElementById(c.start[0]), ...s)],
      to: [c.end[0], offsetIn(doc.getElementById(c.end[0]), ...e)],
    };
  }
  /** The same stretch of text once the paint is gone: every paragraph is one text node again. */
  const cleanRange = (doc, from, to) =>
    rangeOf(doc, [doc.getElementById(from[0]).firstChild, from[1]], [doc.getElementById(to[0]).firstChild, to[1]]);

  /** What the engine reports for a selection made over \`range\`, as a pointer release reports it. */
  function select(doc, range) {
    const sel = doc.getSelection();
    sel.removeAllRanges();
    sel.addRange(range);
    let record = null;
    const off = book.on('selection', (r) => { record = r; });
    doc.dispatchEvent(new doc.defaultView.PointerEvent('pointerup'));
    off();
    sel.removeAllRanges();
    return record;
  }

  /** The text of every box of \`range\` outside readings, with the highlight found at each box's middle. */
  function hits(doc, range) {
    const overlayer = paginator().getContents().find((c) => c.doc === doc)?.overlayer;
    const out = [];
    const walker = doc.createTreeWalker(range.commonAncestorContainer.nodeType === 3 ? range.commonAncestorContainer.parentNode : range.commonAncestorContainer, 4);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      if (n.parentElement.closest('rt') || !range.intersectsNode(n)) continue;
      const piece = doc.createRange();
      piece.selectNodeContents(n);
      if (n === range.startContainer) piece.setStart(n, range.startOffset);
      if (n === range.endContainer) piece.setEnd(n, range.endOffset);
      if (piece.collapsed) continue;
      for (const box of piece.getClientRects()) {
        if (box.width < 1 || box.height < 1) continue;
        const [key, hit] = overlayer.hitTest({ x: box.left + box.width / 2, y: box.top + box.height / 2 });
        out.push({ key: key ?? null, text: hit ? readText(hit) : null });
      }
    }
    return out;
  }

  return {
    async open() {
      container = freshContainer(500, 400);
      bytes = harness.fixtures.makeEpub3({ chapters: [
        { title: 'Chinese', body: '<p id="zh">' + ZH.repeat(24) + '</p>' },
        { title: 'Latin', body: '<p id="en">' + EN.repeat(2) + '</p><p id="ru">' + RU.repeat(36) + '</p>' },
      ] });
      book = await harness.engine.openBook({ container, file: fileOf(bytes, 'book.epub'), config: { fontSizePx: 20 },
        onSectionLoad: (doc, index) => { docs[index] = doc; } });
      raw = await harness.openBookFile(fileOf(bytes, 'book.epub'));
      globalThis.book = book;
      return book.getCurrentIndex();
    },

    async selections(index, cases) {
      await book.goTo(index);
      const doc = docs[index];
      paint(index);
      const made = cases.map((c) => {
        const { range, from, to } = paintedCase(doc, c);
        const record = select(doc, range);
        return { name: c.name, cfi: record?.cfi ?? null, text: record?.text ?? null, from, to };
      });
      unpaint();
      return made.map((m) => {
        const range = cleanRange(doc, m.from, m.to);
        const clean = select(doc, range);
        return {
          name: m.name,
          painted: m.cfi,
          clean: clean?.cfi ?? null,
          paintedText: m.text,
          cleanText: clean?.text ?? null,
          resolved: m.cfi && readText(harness.resolveCfi(raw, m.cfi).anchor(doc)),
          expected: range.toString(),
        };
      });
    },

    async highlights(index, cases) {
      await book.goTo(index);
      const doc = docs[index];
      const rows = [];
      for (const c of cases) {
        paint(index);
        let { range, from, to } = paintedCase(doc, c);
        const cfi = harness.cfiFor(raw, index, range);
        book.addAnnotation({ cfi, style: 'highlight', color: '#ff0' });
        const drawnPainted = hits(doc, range);
        book.removeAnnotation(cfi);
        unpaint();
        const expected = cleanRange(doc, from, to).toString();
        book.addAnnotation({ cfi, style: 'highlight', color: '#ff0' });
        paint(index);
        range = paintedCase(doc, c).range;
        const paintedAfter = hits(doc, range);
        book.removeAnnotation(cfi);
        unpaint();
        rows.push({ name: c.name, cfi, expected, drawnPainted, paintedAfter });
      }
      return rows;
    },

    async wordSteps(index, forward, back) {
      const walk = async () => {
        await book.goTo(index);
        const out = [book.selectReadingWord()];
        for (let i = 0; i < forward; i++) out.push(book.stepWordCursor(1));
        for (let i = 0; i < back; i++) out.push(book.stepWordCursor(-1));
        book.clearSelection();
        return out.map((r) => r && { cfi: r.cfi, text: r.text });
      };
      await book.goTo(index);
      const rubies = paint(index);
      const painted = await walk();
      unpaint();
      const clean = await walk();
      return { rubies, painted, clean, resolved: painted.map((r) => r && readText(harness.resolveCfi(raw, r.cfi).anchor(docs[index]))) };
    },

    /** Turns the pages of a painted section, taking each page's position. */
    async pageStarts(index, pid, pages) {
      await book.goTo(index);
      const doc = docs[index];
      const p = doc.getElementById(pid);
      paint(index);
      let seen = null;
      const onRelocate = (e) => { seen = e.detail.range; };
      paginator().addEventListener('relocate', onRelocate);
      await book.goTo(index);
      let record = null;
      const off = book.on('relocate', (r) => { record = r; });
      const made = [];
      // A turn resolves once its relocation is reported; on the last page there is none.
      for (let i = 0; i < pages; i++) {
        record = null;
        await book.next();
        if (!record || book.getCurrentIndex() !== index) break;
        made.push({ cfi: record.cfi, kind: kindOf(seen.startContainer), from: offsetIn(p, seen.startContainer, seen.startOffset), to: offsetIn(p, seen.endContainer, seen.endOffset) });
      }
      off();
      paginator().removeEventListener('relocate', onRelocate);
      unpaint();
      return made.map((m) => {
        const range = cleanRange(doc, [pid, m.from], [pid, m.to]);
        return { kind: m.kind, painted: m.cfi, clean: harness.cfiFor(raw, index, range), expected: range.toString(),
          resolved: readText(harness.resolveCfi(raw, m.cfi).anchor(doc)) };
      });
    },

    /** Where the page starts in the unpainted text, and whether that text is still shown once painted. */
    async pageKept(index, pid, turns) {
      await book.goTo(index);
      const doc = docs[index];
      const p = doc.getElementById(pid);
      let seen = null;
      const onRelocate = (e) => { seen = e.detail.range; };
      paginator().addEventListener('relocate', onRelocate);
      for (let i = 0; i < turns; i++) await book.next();
      paginator().removeEventListener('relocate', onRelocate);
      const start = offsetIn(p, seen.startContainer, seen.startOffset);
      const shownAt = (offset) => {
        const walker = doc.createTreeWalker(p, 4);
        let sum = 0;
        for (let n = walker.nextNode(); n; n = walker.nextNode()) {
          if (n.parentElement.closest('rt')) continue;
          if (offset < sum + n.data.length) {
            const r = doc.createRange();
            r.setStart(n, offset - sum);
            r.setEnd(n, offset - sum + 1);
            const box = r.getBoundingClientRect();
            const frame = doc.defaultView.frameElement.getBoundingClientRect();
            const view = container.getBoundingClientRect();
            const x = frame.x + box.x + box.width / 2;
            return box.width > 0 && x >= view.left && x < view.right;
          }
          sum += n.data.length;
        }
        return false;
      };
      const before = shownAt(start);
      const rubies = paint(index);
      await until(() => shownAt(start), 'the text that started the page shown after painting');
      const kept = shownAt(start);
      unpaint();
      return { start, before, rubies, kept };
    },
  };
})();
`;
