// Content-security policy for section documents. Book documents share our
// origin (the renderer needs same-origin frames with scripts enabled to get
// events in WebKit), so the policy is what keeps book scripts from running
// and books from loading anything from the network, whatever a book or a
// setting asks for. Our own code reaches into the documents from the parent
// frame, which no policy restricts.

export function sectionCsp(appOrigin?: string): string {
  const own =
    appOrigin && appOrigin !== 'null' && /^[a-z][a-z0-9+.-]*:\/\/[^\s;,']+$/i.test(appOrigin) ? ` ${appOrigin}` : '';
  return [
    "default-src 'none'",
    "script-src 'none'",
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
