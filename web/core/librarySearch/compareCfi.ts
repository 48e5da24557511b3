// Orders EPUB CFIs by position: each step's number is compared as a number,
// so "/6/10" comes after "/6/4", which a text comparison gets wrong.

interface Step {
  index: number;
  offset: number;
}

/** One path per indirection ("!"), each a list of steps. */
type Path = Step[][];

interface ParsedCfi {
  start: Path;
  end: Path;
}

const WRAPPED = /^epubcfi\((.*)\)$/s;

/** Splits at `separator` outside brackets, honouring "^" escapes. */
function splitOutside(text: string, separator: string): string[] {
  const parts: string[] = [];
  let depth = 0;
  let from = 0;
  for (let i = 0; i < text.length; i++) {
    const char = text[i];
    if (char === '^') i++;
    else if (char === '[') depth++;
    else if (char === ']') depth = Math.max(0, depth - 1);
    else if (char === separator && depth === 0) {
      parts.push(text.slice(from, i));
      from = i + 1;
    }
  }
  parts.push(text.slice(from));
  return parts;
}

/** Drops bracketed assertions ("[id]", "[;s=b]") so only numbers remain. */
function withoutAssertions(text: string): string {
  let out = '';
  let depth = 0;
  for (let i = 0; i < text.length; i++) {
    const char = text[i];
    if (char === '^') i++;
    else if (char === '[') depth++;
    else if (char === ']') depth = Math.max(0, depth - 1);
    else if (depth === 0) out += char;
  }
  return out;
}

const STEP = /^\/(\d+)(?::(\d+))?(?:[~@][\d.:]*)*$/;

function parsePath(text: string): Path | null {
  const path: Path = [];
  for (const level of splitOutside(text, '!')) {
    const bare = withoutAssertions(level);
    if (bare === '') {
      path.push([]);
      continue;
    }
    const steps: Step[] = [];
    for (const piece of bare.split(/(?=\/)/)) {
      const match = STEP.exec(piece);
      if (!match) return null;
      steps.push({ index: Number(match[1]), offset: Number(match[2] ?? 0) });
    }
    path.push(steps);
  }
  return path;
}

const concat = (parent: Path, local: Path): Path => {
  if (parent.length === 0) return local;
  const [first = [], ...rest] = local;
  return [...parent.slice(0, -1), [...(parent.at(-1) ?? []), ...first], ...rest];
};

function parseCfi(cfi: string): ParsedCfi | null {
  const inner = WRAPPED.exec(cfi.trim())?.[1];
  if (inner === undefined) return null;
  const parts = splitOutside(inner, ',');
  if (parts.length === 1) {
    const path = parsePath(inner);
    return path && { start: path, end: path };
  }
  if (parts.length !== 3) return null;
  const [parent, start, end] = parts.map((part) => parsePath(part ?? ''));
  if (!parent || !start || !end) return null;
  return { start: concat(parent, start), end: concat(parent, end) };
}

function comparePaths(a: Path, b: Path): number {
  for (let level = 0; level < Math.max(a.length, b.length); level++) {
    const p = a[level];
    const q = b[level];
    if (!p) return -1;
    if (!q) return 1;
    for (let i = 0; i < Math.max(p.length, q.length); i++) {
      const x = p[i];
      const y = q[i];
      // A position inside an element comes after the element's own start.
      if (!x) return -1;
      if (!y) return 1;
      if (x.index !== y.index) return x.index - y.index;
      if (x.offset !== y.offset) return x.offset - y.offset;
    }
  }
  return 0;
}

/**
 * Negative when `a` lies before `b`. A range is placed by its start, then its
 * end. Text that is no CFI sorts after every CFI, and null after that.
 */
export function compareCfi(a: string | null, b: string | null): number {
  const p = a === null ? null : parseCfi(a);
  const q = b === null ? null : parseCfi(b);
  if (p && q) return Math.sign(comparePaths(p.start, q.start) || comparePaths(p.end, q.end));
  if (p || q) return p ? -1 : 1;
  if (a === b) return 0;
  if (a === null || b === null) return a === null ? 1 : -1;
  return a < b ? -1 : 1;
}
