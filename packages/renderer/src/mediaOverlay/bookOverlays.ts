// The media overlays of an open book: which sections have one, the class
// the book gives the active fragment, each section's fragments (read once,
// never failing the book), and the audio resources as object URLs.

import type { ManifestItem, RendererBook } from '../bookTypes';
import { MEDIA_OVERLAY_ACTIVE_CLASS, MARKER_NAME_PREFIX } from '../markers';
import type { MediaOverlayFragment } from '../mediaOverlayTypes';
import type { OverlaySource } from './player';
import { MAX_SMIL_BYTES, parseSmil } from './smil';

const CLASS_NAME = /^-?[_a-zA-Z][_a-zA-Z0-9-]{0,99}$/;

/** A class name the book names for the active fragment, or ours when it names none we can use. */
export function resolveActiveClass(value: unknown): string {
  const name = typeof value === 'string' ? value.trim() : '';
  return CLASS_NAME.test(name) && !name.toLowerCase().startsWith(MARKER_NAME_PREFIX)
    ? name
    : MEDIA_OVERLAY_ACTIVE_CLASS;
}

/** The value of a package metadata property such as "media:active-class" (not one refining an item). */
export function packageProperty(opf: Document | null | undefined, property: string): string | null {
  if (!opf) return null;
  for (const meta of Array.from(opf.getElementsByTagName('*'))) {
    if (meta.localName === 'meta' && meta.getAttribute('property') === property && !meta.hasAttribute('refines'))
      return meta.textContent?.trim() ?? null;
  }
  return null;
}

const samePath = (a: string, b: string): boolean => {
  if (a === b) return true;
  try {
    return decodeURI(a) === decodeURI(b);
  } catch {
    return false;
  }
};

export class BookOverlaySource implements OverlaySource {
  readonly activeClass: string;
  /** The class the book gives its document's root while narration plays, if any. */
  readonly playbackActiveClass: string | null;
  private smil: (string | null)[];
  private lists = new Map<number, Promise<MediaOverlayFragment[]>>();
  private audio: { href: string; url: string } | null = null;

  constructor(
    private book: RendererBook,
    readonly enter?: (section: number) => Promise<void>,
  ) {
    this.smil = book.sections.map((s) => (typeof s.mediaOverlay?.href === 'string' ? s.mediaOverlay.href : null));
    const opf = book.resources?.opf;
    this.activeClass = resolveActiveClass(packageProperty(opf, 'media:active-class'));
    const playback = packageProperty(opf, 'media:playback-active-class');
    this.playbackActiveClass = playback && resolveActiveClass(playback) === playback ? playback : null;
  }

  get sectionCount(): number {
    return this.book.sections.length;
  }

  get available(): boolean {
    return this.smil.some((href) => href !== null);
  }

  hasOverlay(section: number): boolean {
    return typeof this.smil[section] === 'string';
  }

  fragments(section: number): Promise<MediaOverlayFragment[]> {
    let list = this.lists.get(section);
    if (!list) {
      list = this.readFragments(section).catch(() => []);
      this.lists.set(section, list);
    }
    return list;
  }

  private async readFragments(section: number): Promise<MediaOverlayFragment[]> {
    const href = this.smil[section];
    const textHref = this.book.sections[section]?.id;
    if (!href || typeof textHref !== 'string' || !this.book.loadText) return [];
    if ((this.book.getSize?.(href) ?? 0) > MAX_SMIL_BYTES) return [];
    const text = await this.book.loadText(href);
    if (!text) return [];
    const fragments = parseSmil(text, href, { hasAudio: (path) => this.manifestItem(path) !== null });
    return fragments.filter((f) => samePath(f.textHref, textHref));
  }

  private manifestItem(path: string): ManifestItem | null {
    return this.book.resources?.manifest?.find((item) => samePath(item.href, path)) ?? null;
  }

  async audioUrl(href: string): Promise<string | null> {
    if (this.audio?.href === href) return this.audio.url;
    const item = this.manifestItem(href);
    const blob = item ? await this.book.loadBlob?.(item.href) : null;
    if (!blob) return null;
    // The output holds one file at a time: the one it held before is let go.
    this.release();
    const typed = item?.mediaType ? new Blob([blob], { type: item.mediaType }) : blob;
    this.audio = { href, url: URL.createObjectURL(typed) };
    return this.audio.url;
  }

  release(): void {
    if (this.audio) URL.revokeObjectURL(this.audio.url);
    this.audio = null;
  }
}
