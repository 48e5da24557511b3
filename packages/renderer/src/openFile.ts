// Opens a book file with the reader for its format. Every reader, the archive
// reader and the PDF adaptor load on first use.

import { readArchiveEntries, readArchiveEntry } from './archive';
import { repairEpubSeries } from './epubSeries';
import { BookOpenError } from './errors';
import { DETECT_BYTES, FILE_NOT_FOUND, FILE_TYPE_NOT_SUPPORTED, detectFormat, type BookFormat } from './formats';
import { typeFromName } from './imageKinds';
import type { PdfBookMaker } from './pdf/loader';
import type { RendererBook } from './bookTypes';
import { isRtlLanguage } from './sectionLayout';
import { labelImageEntries } from './tocImageLabels';
import { placePagesInSpreads } from './pageSpreads';
import { noteSectionRenditions, type SpineResources } from './spineRendition';
import { drawImageFallbacks, withSpineFallbacks } from './epubFallbacks';
import { prepareEpubSections, type EpubItems } from './epubSections';

/** The subset of a FileSystemDirectoryEntry that an unpacked EPUB needs. */
export interface DirectoryEntryLike {
  isDirectory: true;
  fullPath: string;
  createReader(): { readEntries(ok: (entries: EntryLike[]) => void, err: (e: unknown) => void): void };
}
interface EntryLike {
  isFile: boolean;
  isDirectory: boolean;
  fullPath: string;
  file?(ok: (f: File) => void, err: (e: unknown) => void): void;
  createReader?: DirectoryEntryLike['createReader'];
}

export type BookInput = File | Blob | string | DirectoryEntryLike;

export interface OpenFileOptions {
  /** Builds the PDF adaptor's book; injected so PDFs load their own code only when met. */
  makePDF?: PdfBookMaker;
}

const MAX_ENTRIES = 20_000;

async function fetchFile(url: string): Promise<File> {
  const res = await fetch(url);
  if (!res.ok) throw new BookOpenError(`${res.status} ${res.statusText}`);
  return new File([await res.blob()], new URL(res.url || url, location.href).pathname);
}

async function makeZipLoader(file: Blob) {
  const entries = await readArchiveEntries(file);
  const map = new Map(entries.map((e) => [e.filename, e]));
  const decoder = new TextDecoder();
  const loadText = async (name: string): Promise<string | null> => {
    const e = map.get(name);
    return e ? decoder.decode(await readArchiveEntry(file, e)) : null;
  };
  const loadBlob = async (name: string, type?: string): Promise<Blob | null> => {
    const e = map.get(name);
    return e ? new Blob([(await readArchiveEntry(file, e)) as BlobPart], { type: type || typeFromName(name) }) : null;
  };
  const getSize = (name: string) => map.get(name)?.uncompressedSize ?? 0;
  return { entries, loadText, loadBlob, getSize };
}

async function listFiles(entry: EntryLike, budget: { n: number }): Promise<EntryLike[]> {
  if (entry.isFile) return [entry];
  if (!entry.createReader) return [];
  const reader = entry.createReader();
  const out: EntryLike[] = [];
  // readEntries returns entries in batches until it returns an empty one.
  for (;;) {
    const batch = await new Promise<EntryLike[]>((ok, err) => reader.readEntries(ok, err));
    if (!batch.length) break;
    for (const child of batch) {
      if (--budget.n < 0) throw new BookOpenError('Too many files in folder');
      out.push(...(await listFiles(child, budget)));
    }
  }
  return out;
}

async function makeDirectoryLoader(dir: DirectoryEntryLike) {
  const entries = await listFiles(dir as EntryLike, { n: MAX_ENTRIES });
  const files = await Promise.all(
    entries.map(
      (e) =>
        new Promise<[string, File]>((ok, err) =>
          e.file?.((f) => ok([e.fullPath.replace(`${dir.fullPath}/`, ''), f]), err),
        ),
    ),
  );
  const map = new Map(files);
  const loadText = async (name: string) => (map.has(name) ? await (map.get(name) as File).text() : null);
  const loadBlob = (name: string) => map.get(name) ?? null;
  const getSize = (name: string) => map.get(name)?.size ?? 0;
  return { loadText, loadBlob, getSize };
}

interface ArchiveLoader {
  loadText(name: string): Promise<string | null>;
  loadBlob(name: string, type?: string): Promise<Blob | null> | Blob | null;
  getSize(name: string): number;
}

interface EpubResources extends SpineResources, EpubItems {
  opf?: Document;
  navPath?: string;
  ncxPath?: string;
}

/**
 * A book that leaves its page progression to us reads right to left when its
 * language is written that way.
 */
function progressByLanguage(book: RendererBook): void {
  if (book.dir === 'rtl' || book.dir === 'ltr') return;
  const metadata = book.metadata as { language?: unknown } | undefined;
  const language = [metadata?.language].flat()[0];
  if (isRtlLanguage(typeof language === 'string' ? language : undefined)) book.dir = 'rtl';
}

async function openEpub(loader: ArchiveLoader) {
  const { EPUB } = await import('foliate-js/epub.js');
  const fallbacks = withSpineFallbacks(loader);
  const book = (await new EPUB(fallbacks.loader).init()) as RendererBook & { resources?: EpubResources };
  fallbacks.apply(book);
  drawImageFallbacks(book, loader);
  repairEpubSeries(book);
  progressByLanguage(book);
  noteSectionRenditions(book);
  placePagesInSpreads(book);
  await labelImageEntries(book, loader.loadText);
  const releasePages = prepareEpubSections(book, loader);
  const destroy = book.destroy?.bind(book);
  book.destroy = () => {
    releasePages();
    destroy?.();
  };
  return book;
}

/** The format of a file, from its first bytes, name and type; null when no reader opens it. */
export async function readBookFormat(file: Blob): Promise<BookFormat | null> {
  const name = file instanceof File ? file.name : '';
  const head = new Uint8Array(await file.slice(0, DETECT_BYTES).arrayBuffer());
  return detectFormat(head, name, file.type);
}

const isDirectory = (x: BookInput): x is DirectoryEntryLike =>
  typeof x === 'object' && (x as DirectoryEntryLike).isDirectory === true;

/** Detects the format and opens the book, failing with the documented messages. */
export async function openBookFile(input: BookInput, options: OpenFileOptions = {}): Promise<RendererBook> {
  if (typeof input === 'string') input = await fetchFile(input);
  if (isDirectory(input)) return openEpub(await makeDirectoryLoader(input));
  const file = input;
  if (!file.size) throw new BookOpenError(FILE_NOT_FOUND);
  const name = file instanceof File ? file.name : '';
  switch (await readBookFormat(file)) {
    case 'cbz': {
      const { makeComicBook } = await import('./comicBook');
      return makeComicBook(await makeZipLoader(file), name);
    }
    case 'fbz': {
      const loader = await makeZipLoader(file);
      const entry = loader.entries.find((e) => e.filename.endsWith('.fb2')) ?? loader.entries[0];
      const blob = entry ? await loader.loadBlob(entry.filename) : null;
      if (!blob) throw new BookOpenError(FILE_TYPE_NOT_SUPPORTED);
      const { makeFB2 } = await import('foliate-js/fb2.js');
      return makeFB2(blob);
    }
    case 'epub':
      return openEpub(await makeZipLoader(file));
    case 'pdf':
      if (!options.makePDF) throw new BookOpenError(FILE_TYPE_NOT_SUPPORTED);
      return options.makePDF(file);
    case 'mobi': {
      const [{ MOBI }, { unzlibSync }] = await Promise.all([import('foliate-js/mobi.js'), import('fflate')]);
      return new MOBI({ unzlib: unzlibSync }).open(file);
    }
    case 'fb2': {
      const { makeFB2 } = await import('foliate-js/fb2.js');
      return makeFB2(file);
    }
    default:
      throw new BookOpenError(FILE_TYPE_NOT_SUPPORTED);
  }
}
