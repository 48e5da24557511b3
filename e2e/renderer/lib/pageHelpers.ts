// Page-side helpers the tests call through `evaluate`; kept as source text so
// the test runner's transform never touches them.
//
// Tests wait for the state they then read: an event registered before the
// action that causes it (`nextEvent`), a promise the engine returns (its
// navigations resolve once the section they load is laid out) or, where none
// exists, a condition polled once a frame (`until`). Each rejects naming what
// it waited for when that does not come, never resolves quietly.

export const PAGE_HELPERS = `
globalThis.fileOf = (bytes, name, type = '') => new File([bytes], name, { type });
globalThis.freshContainer = (width = 800, height = 600) => {
  document.body.replaceChildren();
  const c = document.createElement('div');
  c.style.cssText = 'width:' + width + 'px;height:' + height + 'px;position:absolute;left:0;top:0';
  document.body.append(c);
  return c;
};
globalThis.nextEvent = (book, name, timeoutMs = 15000) => new Promise((ok, fail) => {
  const timer = setTimeout(() => { off(); fail(new Error('no ' + name + ' event within ' + timeoutMs + ' ms')); }, timeoutMs);
  const off = book.on(name, (p) => { clearTimeout(timer); off(); ok(p); });
});
globalThis.until = (probe, what, timeoutMs = 15000) => new Promise((ok, fail) => {
  let done = false;
  const finish = (outcome, value) => { if (done) return; done = true; clearTimeout(timer); outcome(value); };
  // The deadline has its own timer, so a page that stops painting still fails.
  const timer = setTimeout(() => {
    const described = typeof what === 'function' ? what() : what;
    finish(fail, new Error('timed out after ' + timeoutMs + ' ms waiting for ' + described));
  }, timeoutMs);
  const poll = async () => {
    if (done) return;
    try {
      const value = await probe();
      if (value) return finish(ok, value);
    } catch (e) {
      return finish(fail, e);
    }
    requestAnimationFrame(poll);
  };
  poll();
});
`;
