// Content-security policy for section documents. Book documents share our
// origin (the renderer needs same-origin frames with scripts enabled to get
// events in WebKit), so the policy is what keeps book scripts from running
// and books from loading anything from the network. Our own code reaches
// into the documents from the parent frame, which no policy restricts.

export function sectionCsp(allowScript: boolean, appOrigin?: string): string {
  const own =
    appOrigin && appOrigin !== 'null' && /^[a-z][a-z0-9+.-]*:\/\/[^\s;,']+$/i.test(appOrigin) ? ` ${appOrigin}` : '';
  return [
    "default-src 'none'",
    allowScript ? "script-src blob: 'unsafe-inline'" : "script-src 'none'",
    `style-src blob: data: 'unsafe-inline'${own}`,
    `img-src blob: data:${own}`,
    `font-src blob: data:${own}`,
    'media-src blob: data:',
    'frame-src blob:',
    "object-src 'none'",
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ');
}

const escapeAttr = (s: string) => s.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');

/**
 * Puts the policy first in the document head (before any resource it could
 * govern), creating a head when there is none. Works on HTML and XHTML text.
 */
export function injectCsp(text: string, csp: string): string {
  const meta = `<meta http-equiv="Content-Security-Policy" content="${escapeAttr(csp)}"/>`;
  const head = /<head(\s[^>]*)?>/i.exec(text);
  if (head) return text.slice(0, head.index + head[0].length) + meta + text.slice(head.index + head[0].length);
  const html = /<html(\s[^>]*)?>/i.exec(text);
  if (html) {
    const at = html.index + html[0].length;
    return `${text.slice(0, at)}<head>${meta}</head>${text.slice(at)}`;
  }
  // An HTML parser moves a leading meta element into the implied head.
  return meta + text;
}
