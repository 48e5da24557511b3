// Pages we make ourselves to show a section in: the page an SVG section's
// drawing is shown on, and the page reporting a section whose markup has
// errors. Both are built with the DOM, so nothing from the book is ever read
// as markup here.

import { SHOW_ANYWAY_ATTR, SVG_PAGE_ATTR } from '../markers';
import { XHTML_NS } from './clean';

export const MARKUP_ERROR_MESSAGE = 'This part of the book has errors in its markup.';
export const SHOW_ANYWAY_LABEL = 'Show anyway';

// The paginator lays out the body's content in columns; a drawing shown as a
// block of the page's height fills one page, where an inline one would leave
// a line's descent over and spill onto a second.
const SVG_PAGE_STYLE = `body[${SVG_PAGE_ATTR}] { height: 100%; } body[${SVG_PAGE_ATTR}] > svg { display: block; margin: 0 auto; }`;

/**
 * An XHTML page whose body holds the drawing. The paginator lays out only
 * documents with a body; the style sheet instructions the drawing keeps stay
 * in front of the root, where an XML document reads them too.
 */
export function svgPage(drawing: Document): Document {
  const doc = document.implementation.createDocument(XHTML_NS, 'html', null);
  const root = doc.documentElement;
  for (const node of Array.from(drawing.childNodes))
    if (node.nodeType === Node.PROCESSING_INSTRUCTION_NODE) doc.insertBefore(doc.importNode(node), root);
  const head = doc.createElementNS(XHTML_NS, 'head');
  const style = doc.createElementNS(XHTML_NS, 'style');
  style.textContent = SVG_PAGE_STYLE;
  head.append(style);
  const body = doc.createElementNS(XHTML_NS, 'body');
  body.setAttribute(SVG_PAGE_ATTR, '');
  if (drawing.documentElement) body.append(doc.importNode(drawing.documentElement, true));
  root.append(head, body);
  return doc;
}

/** The page shown for a section with markup errors: the parser's message, as text, and the way to show it anyway. */
export function markupErrorPage(message: string): Document {
  const doc = document.implementation.createHTMLDocument('');
  const says = doc.createElement('p');
  says.textContent = MARKUP_ERROR_MESSAGE;
  const detail = doc.createElement('p');
  detail.textContent = message;
  const button = doc.createElement('button');
  button.type = 'button';
  button.setAttribute(SHOW_ANYWAY_ATTR, '');
  button.textContent = SHOW_ANYWAY_LABEL;
  const choice = doc.createElement('p');
  choice.append(button);
  doc.body.append(says, detail, choice);
  return doc;
}
