// The book object every format reader returns and the renderer consumes,
// with its sections and navigation targets. Types only.

/** How the package lays a spine item out, its own properties over the book's. */
export interface SectionRendition {
  layout: 'reflowable' | 'pre-paginated';
  flow: 'paginated' | 'scrolled-continuous' | 'scrolled-doc' | 'auto';
  spread: 'none' | 'landscape' | 'portrait' | 'both' | 'auto';
}

export interface RendererSection {
  id: string | number;
  load(): Promise<string | { src: string; onZoom?: (arg: { doc: Document; scale: number }) => void } | null> | string;
  unload?(): void;
  createDocument?(): Promise<Document> | Document;
  /** For a section whose markup may have errors: read it as HTML from now on, as shown anyway. */
  showLeniently?(): void;
  size: number;
  linear?: string;
  cfi?: string;
  pageSpread?: string;
  /** EPUB only, from the package. */
  rendition?: SectionRendition;
  resolveHref?(href: string): string;
  /** The section's media overlay (EPUB): the manifest item of its SMIL file. */
  mediaOverlay?: { href: string } | null;
}

/** A manifest entry of an EPUB. */
export interface ManifestItem {
  href: string;
  mediaType?: string;
}

export interface ResolvedTarget {
  index: number;
  anchor?: ((doc: Document) => Range | Element | number | null) | number;
  select?: boolean;
}

export interface RendererBook {
  sections: RendererSection[];
  metadata?: unknown;
  toc?: unknown;
  pageList?: unknown;
  landmarks?: { type?: string[]; href?: string }[];
  dir?: string;
  rendition?: { layout?: string; flow?: string; spread?: string; viewport?: unknown };
  transformTarget?: EventTarget;
  resolveHref(href: string): ResolvedTarget | null | Promise<ResolvedTarget | null>;
  resolveCFI?(cfi: string): { index: number; anchor: (doc: Document) => Range };
  isExternal?(href: string): boolean;
  splitTOCHref?(href: string): unknown;
  getTOCFragment?(doc: Document, id: unknown): Node | null;
  getCover?(): Promise<Blob | null> | Blob | null;
  destroy?(): void;
  /** The files of the book by path (EPUB). */
  loadText?(href: string): Promise<string | null>;
  loadBlob?(href: string): Promise<Blob | null> | Blob | null;
  getSize?(href: string): number;
  resources?: { opf?: Document; manifest?: ManifestItem[] };
}
