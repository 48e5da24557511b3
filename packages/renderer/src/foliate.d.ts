// Types of the parts of the paginating renderer package that the engine uses.

declare module 'foliate-js/epubcfi.js' {
  type Filter = (node: Node) => number;
  export const isCFI: RegExp;
  export function parse(cfi: string): any;
  export function collapse(x: any, toEnd?: boolean): any;
  export function compare(a: string | object, b: string | object): number;
  export function fromRange(range: Range, filter?: Filter): string;
  export function toRange(doc: Document, parts: any, filter?: Filter): Range;
  export function joinIndir(...xs: string[]): string;
  export const fake: { fromIndex(index: number): string; toIndex(parts: any): number };
}
declare module 'foliate-js/progress.js' {
  export class TOCProgress {
    init(opts: {
      toc: unknown;
      ids: unknown[];
      splitHref: (h: string) => unknown;
      getFragment: (doc: Document, id: unknown) => Node | null;
    }): Promise<void>;
    getProgress(index: number, range?: Range | null): { label?: string; href?: string } | null | undefined;
  }
}
declare module 'foliate-js/overlayer.js' {
  export type Rect = { left: number; top: number; right: number; bottom: number; width: number; height: number };
  export type Draw = (rects: Rect[], options?: Record<string, unknown>) => SVGElement;
  export class Overlayer {
    constructor(doc: Document);
    element: SVGElement;
    add(key: string, range: Range | ((root: Node) => Range), draw: Draw, options?: Record<string, unknown>): void;
    remove(key: string): void;
    redraw(): void;
    hitTest(e: { x: number; y: number }): [string, Range] | [];
    static highlight: Draw;
    static underline: Draw;
    static squiggly: Draw;
    static strikethrough: Draw;
    static outline: Draw;
  }
}
declare module 'foliate-js/search.js' {
  export function searchMatcher(
    walker: (
      doc: Document | Range,
      f: (strs: string[], makeRange: (a: number, b: number, c: number, d: number) => Range) => Iterable<unknown>,
    ) => Iterable<unknown>,
    opts: { defaultLocale?: string; matchCase?: boolean; matchDiacritics?: boolean; matchWholeWords?: boolean },
  ): (
    doc: Document,
    query: string,
  ) => Iterable<{ range: Range; excerpt: { pre: string; match: string; post: string } }>;
}
declare module 'foliate-js/tts.js' {
  export class TTS {
    constructor(doc: Document, walker: unknown, highlight: (range: Range) => void, granularity?: string);
    doc: Document;
    start(): string | undefined;
    resume(): string | undefined;
    next(paused?: boolean): string | undefined;
    prev(paused?: boolean): string | undefined;
    from(range: Range): string | undefined;
    setMark(mark: string): void;
  }
}
declare module 'foliate-js/epub.js' {
  export class EPUB {
    constructor(loader: {
      loadText: (n: string) => Promise<string | null>;
      loadBlob: (n: string, type?: string) => Promise<Blob | null> | Blob | null;
      getSize: (n: string) => number;
      sha1?: unknown;
    });
    init(): Promise<any>;
  }
}
declare module 'foliate-js/mobi.js' {
  export function isMOBI(file: Blob): Promise<boolean>;
  export class MOBI {
    constructor(opts: { unzlib: (data: Uint8Array) => Uint8Array });
    open(file: Blob): Promise<any>;
  }
}
declare module 'foliate-js/fb2.js' {
  export function makeFB2(blob: Blob): Promise<any>;
}
declare module 'foliate-js/paginator.js';
declare module 'foliate-js/fixed-layout.js';
