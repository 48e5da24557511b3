// Painting short annotations above text as ruby elements, shared by the
// reading-aid and gloss bridges.

export interface RubyPiece {
  start: number;
  end: number;
  text: string;
  className?: string;
}

export interface RubyAttrs {
  ruby: string;
  rt: string;
}

/** Replaces a text node by text and ruby pieces; returns false when nothing was made. */
export function paintRuby(node: Text, pieces: readonly RubyPiece[], attrs: RubyAttrs): boolean {
  const doc = node.ownerDocument;
  const text = node.data;
  const sorted = [...pieces].sort((a, b) => a.start - b.start);
  const frag = doc.createDocumentFragment();
  let at = 0;
  let made = 0;
  for (const p of sorted) {
    if (p.start < at || p.end > text.length || !(p.start < p.end) || p.start < 0) continue;
    if (p.start > at) frag.append(text.slice(at, p.start));
    const ruby = doc.createElement('ruby');
    ruby.setAttribute(attrs.ruby, '');
    if (p.className) ruby.className = p.className;
    ruby.append(text.slice(p.start, p.end));
    const rt = doc.createElement('rt');
    rt.setAttribute(attrs.rt, '');
    rt.textContent = p.text;
    ruby.append(rt);
    frag.append(ruby);
    at = p.end;
    made++;
  }
  if (!made) return false;
  if (at < text.length) frag.append(text.slice(at));
  node.replaceWith(frag);
  return true;
}
