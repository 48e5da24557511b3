// Book scripts never run, so a document shows what it offers readers
// without them: the content of its <noscript> elements, one alternative of
// each epub:switch, and the fallback content of an <object> whose data needs
// a script or a plugin to show. This runs before the cleaning, on the
// document the reader shows and on the one positions are computed from
// alike, so both keep one tree.
//
// Each element that goes is replaced by one element in its place (a <span>
// holding the content, or an empty <template>), so the positions (CFIs) of
// what follows stay what they were.

import { XHTML_NS } from './clean';

const OPS_NS = 'http://www.idpf.org/2007/ops';

/** Namespaces whose markup the webview draws itself; an epub:case requiring one of them is shown. */
const DRAWN_NAMESPACES = new Set([XHTML_NS, 'http://www.w3.org/2000/svg', 'http://www.w3.org/1998/Math/MathML']);

/** Object types the webview shows without a script or a plugin. */
const SHOWN_OBJECT_TYPE = /^image\/(png|jpeg|gif|webp|svg\+xml)$/;

const isHtml = (el: Element, name: string) => el.namespaceURI === XHTML_NS && el.localName.toLowerCase() === name;

/** epub:switch and its parts, by namespace in XHTML and by prefixed name in HTML. */
const isOps = (el: Element, name: string) =>
  (el.namespaceURI === OPS_NS && el.localName === name) || el.localName.toLowerCase() === `epub:${name}`;

const emptyTemplate = (doc: Document) => doc.createElementNS(XHTML_NS, 'template');

function moveChildren(from: Element, to: Node): void {
  while (from.firstChild) to.appendChild(from.firstChild);
}

/**
 * A scripting parser (the section frame's) reads a noscript's content as
 * text up to the first "</noscript" anywhere in it, attribute values
 * included, and would start markup there. A noscript holding that text is
 * not a fallback but a trick; it goes with its content.
 */
function smuggles(el: Element): boolean {
  const closes = (text: string | null) => !!text && /<\/noscript/i.test(text);
  if (closes(el.textContent)) return true;
  for (const inner of Array.from(el.getElementsByTagName('*')))
    if (Array.from(inner.attributes).some((a) => closes(a.value))) return true;
  return false;
}

function showNoscript(el: Element): void {
  const doc = el.ownerDocument;
  if (smuggles(el)) {
    el.replaceWith(emptyTemplate(doc));
    return;
  }
  // The head holds no span; its fallbacks (style sheets mostly) stand on their own there.
  if (el.parentElement && isHtml(el.parentElement, 'head')) {
    const content = doc.createDocumentFragment();
    moveChildren(el, content);
    el.replaceWith(content);
    return;
  }
  const span = doc.createElementNS(XHTML_NS, 'span');
  moveChildren(el, span);
  el.replaceWith(span);
}

/** The first case whose required namespace the webview draws, else the default. */
function chosenAlternative(alternatives: Element[]): Element | undefined {
  const drawn = alternatives.find(
    (el) => isOps(el, 'case') && DRAWN_NAMESPACES.has((el.getAttribute('required-namespace') ?? '').trim()),
  );
  return drawn ?? alternatives.find((el) => isOps(el, 'default'));
}

function showOneAlternative(sw: Element): void {
  const alternatives = Array.from(sw.children).filter((el) => isOps(el, 'case') || isOps(el, 'default'));
  const chosen = chosenAlternative(alternatives);
  for (const el of alternatives) if (el !== chosen) el.replaceWith(emptyTemplate(sw.ownerDocument));
}

/** Whether an object has content of its own to show in its place (parameters are not content). */
const hasFallbackContent = (el: Element) =>
  Array.from(el.childNodes).some((n) =>
    n.nodeType === Node.ELEMENT_NODE ? !isHtml(n as Element, 'param') : !!n.textContent?.trim(),
  );

/**
 * An object whose type the webview cannot show by itself (a plugin's, or a
 * document, which in a book is an interactive widget run by its scripts)
 * shows its fallback content instead, when it has some.
 */
function preferObjectFallback(el: Element): boolean {
  const type = (el.getAttribute('type') ?? '').split(';')[0]?.trim().toLowerCase() ?? '';
  if (!el.hasAttribute('data') || !type || SHOWN_OBJECT_TYPE.test(type) || !hasFallbackContent(el)) return false;
  el.removeAttribute('data');
  return true;
}

/** Rewrites `doc` in place to show its no-script fallbacks; returns how many things it changed. */
export function showScriptFallbacks(doc: Document): number {
  const switches: Element[] = [];
  const noscripts: Element[] = [];
  const objects: Element[] = [];
  // One pass over the document finds them all, however deep it nests.
  const walker = doc.createTreeWalker(doc, NodeFilter.SHOW_ELEMENT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const el = node as Element;
    if (isOps(el, 'switch')) switches.push(el);
    else if (isHtml(el, 'noscript')) noscripts.push(el);
    else if (isHtml(el, 'object')) objects.push(el);
  }
  let changes = 0;
  // An alternative that is not shown takes what it holds with it.
  for (const el of switches) {
    if (!el.isConnected) continue;
    showOneAlternative(el);
    changes++;
  }
  for (const el of noscripts) {
    if (!el.isConnected) continue;
    showNoscript(el);
    changes++;
  }
  for (const el of objects) if (el.isConnected && preferObjectFallback(el)) changes++;
  return changes;
}
