// Takes out of a book document everything that could run code, leave the
// book, or pass for the markup we inject ourselves. The section policy is a
// second line: this runs on every document a book shows, including SVG,
// which ignores policies given in its own markup.
//
// Elements are replaced by an empty <template> (<metadata> in SVG) rather
// than removed, so the positions (CFIs) of everything after them stay what
// they were. Both are allowed anywhere and rendered nowhere, and a template
// parses back as one, even inside a head.

import { MARKER_ATTRIBUTE_PREFIX, MARKER_NAME_PREFIX } from '../markers';
import { prepareCss } from './css';
import { FETCHED_URL_ATTRIBUTES, holdsScriptUrl, isLocalSrcset, isLocalUrl, isSafeLinkTarget } from './urls';

export const XHTML_NS = 'http://www.w3.org/1999/xhtml';
export const SVG_NS = 'http://www.w3.org/2000/svg';

// By local name in the HTML namespace; `script` goes in every namespace.
// noscript is here because a parser with scripting on (the section frame's)
// reads its content as text where ours read elements; the ones a document
// shows are turned into plain elements before the cleaning.
const REPLACED_HTML = new Set(['base', 'embed', 'applet', 'noscript', 'frameset']);
const LINKS = new Set(['a', 'area']);
const ANIMATIONS = new Set(['animate', 'set', 'animatemotion', 'animatetransform', 'animatecolor']);
const DROPPED_ATTRIBUTES = new Set([
  'srcdoc',
  'target',
  'formtarget',
  'ping',
  'shadowrootmode',
  'shadowroot',
  'shadowrootdelegatesfocus',
  'shadowrootclonable',
  'shadowrootserializable',
  // xml:base, which would move relative URLs elsewhere.
  'base',
  // The app's view may start sound by itself (for narration); a book's own
  // audio and video wait for the reader's press.
  'autoplay',
]);
// Frames and objects show only the book's own documents, never inline ones.
const FRAMES = new Set(['iframe', 'frame', 'object']);

function isReplaced(el: Element): boolean {
  const name = el.localName.toLowerCase();
  if (name === 'script') return true;
  if (el.namespaceURI !== XHTML_NS) return false;
  return REPLACED_HTML.has(name) || (name === 'meta' && el.hasAttribute('http-equiv'));
}

/** Whether the attribute must go; style values are rewritten in place instead. */
function attributeVerdict(el: Element, attr: Attr): 'keep' | 'drop' | 'css' {
  const name = attr.localName.toLowerCase();
  const value = attr.value;
  if (name.startsWith('on') || DROPPED_ATTRIBUTES.has(name)) return 'drop';
  if (name.startsWith(MARKER_ATTRIBUTE_PREFIX)) return 'drop';
  if (name === 'id' && value.toLowerCase().startsWith(MARKER_NAME_PREFIX)) return 'drop';
  if (holdsScriptUrl(value)) return 'drop';
  const element = el.localName.toLowerCase();
  if (name === 'attributename' && ANIMATIONS.has(element)) {
    const target = value.toLowerCase().replace(/^xlink:/, '');
    return target === 'href' || target === 'src' || target.startsWith('on') ? 'drop' : 'keep';
  }
  if ((name === 'src' || name === 'data') && FRAMES.has(element))
    return value.trim().toLowerCase().startsWith('blob:') ? 'keep' : 'drop';
  if (name === 'href' && LINKS.has(element)) return isSafeLinkTarget(value) ? 'keep' : 'drop';
  if (name === 'srcset' || name === 'imagesrcset') return isLocalSrcset(value) ? 'keep' : 'drop';
  if (FETCHED_URL_ATTRIBUTES.has(name)) return isLocalUrl(value) ? 'keep' : 'drop';
  if (name === 'style' || (el.namespaceURI === SVG_NS && value.includes('('))) return 'css';
  return 'keep';
}

function cleanAttributes(el: Element): number {
  let changes = 0;
  // Backwards, as removing shifts the later attributes down.
  for (let i = el.attributes.length - 1; i >= 0; i--) {
    const attr = el.attributes[i] as Attr;
    const verdict = attributeVerdict(el, attr);
    if (verdict === 'drop') {
      el.removeAttributeNode(attr);
      changes++;
    } else if (verdict === 'css') {
      const value = prepareCss(attr.value);
      if (value !== attr.value) {
        attr.value = value;
        changes++;
      }
    }
  }
  const classes = el.getAttribute('class');
  if (classes?.toLowerCase().includes(MARKER_NAME_PREFIX)) {
    const kept = classes.split(/\s+/).filter((c) => c && !c.toLowerCase().startsWith(MARKER_NAME_PREFIX));
    el.setAttribute('class', kept.join(' '));
    changes++;
  }
  return changes;
}

/** Book style sheets in the document: <style> in any namespace. */
function cleanStyleText(el: Element): number {
  if (el.localName.toLowerCase() !== 'style') return 0;
  const text = el.textContent ?? '';
  const clean = prepareCss(text);
  if (clean === text) return 0;
  el.textContent = clean;
  return 1;
}

/** Style sheet instructions may load XSLT or remote sheets; only local CSS ones stay. */
function cleanInstructions(doc: Document): number {
  let changes = 0;
  for (const node of Array.from(doc.childNodes)) {
    if (node.nodeType !== Node.PROCESSING_INSTRUCTION_NODE) continue;
    const data = (node as ProcessingInstruction).data;
    const href = /\bhref\s*=\s*["']([^"']*)["']/i.exec(data)?.[1] ?? '';
    const type = /\btype\s*=\s*["']([^"']*)["']/i.exec(data)?.[1] ?? 'text/css';
    const localCss = type.trim().toLowerCase() === 'text/css' && href !== '' && isLocalUrl(href);
    if (!localCss || holdsScriptUrl(data)) {
      node.parentNode?.removeChild(node);
      changes++;
    }
  }
  return changes;
}

/**
 * Cleans the document in place and returns how many things it changed.
 * Walks with a tree walker (and a queue for template contents), so a deeply
 * nested document costs no stack.
 */
export function cleanDocument(doc: Document): number {
  let changes = cleanInstructions(doc);
  const replaced: Element[] = [];
  // Rejecting a replaced element skips its subtree, which goes with it.
  const filter = (node: Node) => {
    if (!isReplaced(node as Element)) return NodeFilter.FILTER_ACCEPT;
    replaced.push(node as Element);
    return NodeFilter.FILTER_REJECT;
  };
  const roots: Node[] = [doc];
  for (let r = 0; r < roots.length; r++) {
    const walker = doc.createTreeWalker(roots[r] as Node, NodeFilter.SHOW_ELEMENT, filter);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const el = node as Element;
      changes += cleanAttributes(el) + cleanStyleText(el);
      const content = (el as HTMLTemplateElement).content;
      if (el.localName === 'template' && content) roots.push(content);
    }
  }
  for (const el of replaced) {
    const inert =
      el.namespaceURI === SVG_NS ? doc.createElementNS(SVG_NS, 'metadata') : doc.createElementNS(XHTML_NS, 'template');
    el.parentNode?.replaceChild(inert, el);
    changes++;
  }
  return changes;
}
