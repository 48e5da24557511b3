// Page-side helpers the tests call through `evaluate`; kept as source text so
// the test runner's transform never touches them.

export const PAGE_HELPERS = `
globalThis.fileOf = (bytes, name, type = '') => new File([bytes], name, { type });
globalThis.freshContainer = (width = 800, height = 600) => {
  document.body.replaceChildren();
  const c = document.createElement('div');
  c.style.cssText = 'width:' + width + 'px;height:' + height + 'px;position:absolute;left:0;top:0';
  document.body.append(c);
  return c;
};
globalThis.nextEvent = (book, name) => new Promise((ok) => { const off = book.on(name, (p) => { off(); ok(p); }); });
globalThis.settle = () => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(ok, 50))));
`;
