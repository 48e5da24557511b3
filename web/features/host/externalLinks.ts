// Opens links to other sites in the desktop's browser instead of navigating
// the app's window away.
//
// The decision needs to know whether any other handler cancelled the click,
// and a capturing listener would run before the page's own handlers (React
// listens at its root element). So the one listener is a bubbling listener on
// the window, the last stop of the event's path. A handler that stops
// propagation also stops us; the host's navigation policy still keeps the
// window from leaving the app and opens the link outside.

const INSTALLED = Symbol.for('ovra.externalLinks');

type LinkWindow = Window & { [INSTALLED]?: true };

export interface ExternalLinkOptions {
  win?: Window;
  openUrl: (url: string) => Promise<void>;
  onError?: (error: unknown) => void;
}

// Plain primary click without the keys that ask for another tab or window.
export function isPlainPrimaryClick(event: MouseEvent): boolean {
  return event.button === 0 && !event.metaKey && !event.ctrlKey;
}

function findAnchor(event: Event): Element | null {
  // The composed path reaches into open shadow roots, where `target` has
  // already been retargeted to the host element.
  for (const node of event.composedPath()) {
    if (typeof (node as Element).closest !== 'function') continue;
    const anchor = (node as Element).closest('a[href]');
    if (anchor) return anchor;
  }
  return null;
}

// The absolute URL to hand to the opener, or null when the browser should
// follow the link itself.
export function externalLinkUrl(href: string | null, baseUrl: string, pageOrigin: string): string | null {
  if (href === null) return null;
  let url: URL;
  try {
    url = new URL(href, baseUrl);
  } catch {
    return null;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return null;
  return url.origin === pageOrigin ? null : url.href;
}

// Returns an uninstall function, or null when this window already has one.
export function installExternalLinkHandler(options: ExternalLinkOptions): (() => void) | null {
  const win = (options.win ?? window) as LinkWindow;
  if (win[INSTALLED]) return null;
  win[INSTALLED] = true;
  const doc = win.document;
  const report = options.onError ?? ((error: unknown) => win.reportError?.(error));

  const onClick = (event: MouseEvent) => {
    if (event.defaultPrevented || !isPlainPrimaryClick(event)) return;
    const anchor = findAnchor(event);
    if (!anchor) return;
    const url = externalLinkUrl(anchor.getAttribute('href'), doc.baseURI, win.location.origin);
    if (url === null) return;
    event.preventDefault();
    options.openUrl(url).catch(report);
  };

  win.addEventListener('click', onClick);
  return () => {
    win.removeEventListener('click', onClick);
    delete win[INSTALLED];
  };
}
