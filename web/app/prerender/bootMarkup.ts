// The build-time render goes into the document's root element inside a
// wrapper that takes no input and is hidden from assistive technology: it
// is a picture of the page until the app's first render replaces it.
const ROOT_ELEMENT = '<div id="root"></div>';

export const BOOT_ATTRIBUTE = 'data-ovra-boot';

export function injectBootMarkup(documentHtml: string, markup: string): string {
  const at = documentHtml.indexOf(ROOT_ELEMENT);
  if (at < 0 || documentHtml.indexOf(ROOT_ELEMENT, at + 1) >= 0) {
    throw new Error(`The document must hold exactly one empty ${ROOT_ELEMENT}`);
  }
  const boot = `<div id="root"><div ${BOOT_ATTRIBUTE}="" inert="" aria-hidden="true">${markup}</div></div>`;
  return documentHtml.slice(0, at) + boot + documentHtml.slice(at + ROOT_ELEMENT.length);
}
