import { Window as DomWindow } from 'happy-dom';
import { describe, expect, it, vi } from 'vitest';
import { externalLinkUrl, installExternalLinkHandler } from './externalLinks';

const PAGE = 'http://localhost:3000';

describe('externalLinkUrl', () => {
  it.each([
    ['https://example.org/a?b#c', 'https://example.org/a?b#c'],
    ['http://example.org', 'http://example.org/'],
    ['http://localhost:3001/x', 'http://localhost:3001/x'],
    ['//cdn.example.org/x', 'http://cdn.example.org/x'],
    ['/library', null],
    ['settings?x=1', null],
    [`${PAGE}/reader`, null],
    ['mailto:a@example.org', null],
    ['javascript:alert(1)', null],
    ['http://[bad', null],
  ])('%s → %s', (href, expected) => {
    expect(externalLinkUrl(href, `${PAGE}/library`, PAGE)).toBe(expected);
  });
});

describe('installExternalLinkHandler', () => {
  // A fresh page per case. happy-dom follows a link in the middle of the
  // dispatch, before the event reaches the window (browsers follow it
  // afterwards), so the page is kept from navigating.
  function page(html: string) {
    const dom = new DomWindow({
      url: `${PAGE}/library`,
      settings: { navigation: { disableMainFrameNavigation: true, disableFallbackToSetURL: true } },
    });
    dom.document.body.innerHTML = html;
    const win = dom as unknown as Window;
    const click = (target: Element, init: MouseEventInit = {}) => {
      const PageMouseEvent = dom.MouseEvent as unknown as typeof MouseEvent;
      const event = new PageMouseEvent('click', {
        bubbles: true,
        cancelable: true,
        composed: true,
        button: 0,
        ...init,
      });
      target.dispatchEvent(event);
      return event;
    };
    return { win, doc: win.document, click };
  }

  function setUp(html: string) {
    const view = page(html);
    const openUrl = vi.fn(async (_url: string) => undefined);
    installExternalLinkHandler({ win: view.win, openUrl });
    return { ...view, openUrl };
  }

  it.each([
    ['a plain click on another origin', {}, true],
    ['Ctrl held', { ctrlKey: true }, false],
    ['Meta held', { metaKey: true }, false],
    ['the middle button', { button: 1 }, false],
  ])('%s → opened outside: %s', (_name, init, opened) => {
    const { doc, click, openUrl } = setUp('<a id="out" href="https://example.org/page"><span>out</span></a>');
    const event = click(doc.querySelector('#out span')!, init);
    expect(openUrl.mock.calls).toEqual(opened ? [['https://example.org/page']] : []);
    expect(event.defaultPrevented).toBe(opened);
  });

  it('leaves same-origin links to the router', () => {
    const { doc, click, openUrl } = setUp(
      `<a id="in" href="/settings">in</a><a id="abs" href="${PAGE}/library">abs</a>`,
    );
    for (const id of ['#in', '#abs']) expect(click(doc.querySelector(id)!).defaultPrevented).toBe(false);
    expect(openUrl).not.toHaveBeenCalled();
  });

  it('does not open a link whose click a page handler cancelled, even one registered later', () => {
    const { doc, click, openUrl } = setUp('<div id="card"><a id="out" href="https://example.org/">out</a></div>');
    doc.querySelector('#card')!.addEventListener('click', (event) => event.preventDefault());
    click(doc.querySelector('#out')!);
    expect(openUrl).not.toHaveBeenCalled();
  });

  it('finds an anchor inside an open shadow root', () => {
    const { doc, click, openUrl } = setUp('<div id="host"></div>');
    const root = doc.querySelector('#host')!.attachShadow({ mode: 'open' });
    root.innerHTML = '<a href="https://example.org/shadow"><b>deep</b></a>';
    click(root.querySelector('b')!);
    expect(openUrl.mock.calls).toEqual([['https://example.org/shadow']]);
  });

  it('installs once per window, and again after uninstalling', () => {
    const { win, doc, click } = page('<a id="out" href="https://example.org/">out</a>');
    const first = vi.fn(async () => undefined);
    const second = vi.fn(async () => undefined);
    const uninstall = installExternalLinkHandler({ win, openUrl: first });
    expect(installExternalLinkHandler({ win, openUrl: second })).toBeNull();
    click(doc.querySelector('#out')!);
    uninstall?.();
    expect(installExternalLinkHandler({ win, openUrl: second })).not.toBeNull();
    click(doc.querySelector('#out')!);
    expect([first.mock.calls.length, second.mock.calls.length]).toEqual([1, 1]);
  });

  it('reports an opener failure instead of losing it', async () => {
    const { win, doc, click } = page('<a id="out" href="https://example.org/">out</a>');
    const onError = vi.fn();
    const failure = new Error('refused');
    installExternalLinkHandler({ win, openUrl: () => Promise.reject(failure), onError });
    click(doc.querySelector('#out')!);
    await vi.waitFor(() => expect(onError).toHaveBeenCalledWith(failure));
  });
});
