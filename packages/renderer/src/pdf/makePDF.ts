// The PDF adaptor: a PDF document as a fixed-layout book whose sections are
// pages, each rendered on demand into a canvas with a text layer and an
// annotation layer.

import type { PDFDocumentProxy, PDFPageProxy, PageViewport } from 'pdfjs-dist';
import { sectionCsp } from '../csp';
import { PDF_IMAGES_ATTR } from '../markers';
import type { RendererBook, RendererSection } from '../bookTypes';
import { boundedScale } from './canvasBound';
import { imageBoxes, type OpCodes } from './imageBoxes';
import { resolvePdfDestination } from './destinations';
import { pdfMetadata, type XmpLike } from './pdfMetadata';
import { PDF_CMAPS, PDF_ICCS, PDF_LAYER_STYLES, PDF_STANDARD_FONTS, PDF_WASM, PDF_WORKER } from './resourceNames.mjs';

type PdfJs = typeof import('pdfjs-dist');

export interface MakePdfOptions {
  /** Absolute URL, ending in a slash, where the worker, its data files and the layer styles are served. */
  baseUrl: string;
}

/** The text and annotation layers' rules; null when a file could not be fetched. */
async function fetchLayerCss(baseUrl: string): Promise<string | null> {
  try {
    const parts = await Promise.all(
      PDF_LAYER_STYLES.map(async (name) => {
        const res = await fetch(baseUrl + name);
        if (!res.ok) throw new Error(`${name}: ${res.status}`);
        return res.text();
      }),
    );
    return parts.join('\n');
  } catch {
    return null;
  }
}

/**
 * The layer styles of one document, fetched when it opens. A page drawn
 * after a failed fetch asks again, so one lost request does not leave every
 * page's layers unstyled.
 */
function layerStyles(baseUrl: string): () => Promise<string | null> {
  let css = fetchLayerCss(baseUrl);
  return async () => {
    const asked = css;
    if ((await asked) === null && css === asked) css = fetchLayerCss(baseUrl);
    return css;
  };
}

const LAYER_STYLE_ID = 'ovra-pdf-layer-styles';

async function applyLayerStyles(doc: Document, styles: () => Promise<string | null>) {
  if (doc.getElementById(LAYER_STYLE_ID)) return;
  const css = await styles();
  if (css === null || doc.getElementById(LAYER_STYLE_ID)) return;
  const style = doc.createElement('style');
  style.id = LAYER_STYLE_ID;
  style.textContent = css;
  (doc.head ?? doc.documentElement).append(style);
}

function pageHtml(width: number, height: number): string {
  const csp = sectionCsp(location.origin).replace(/&/g, '&amp;').replace(/"/g, '&quot;');
  return `<!DOCTYPE html><html><head>
<meta http-equiv="Content-Security-Policy" content="${csp}">
<meta name="viewport" content="width=${width}, height=${height}">
<style>
html, body { margin: 0; padding: 0; }
:root { --user-unit: 1; --total-scale-factor: calc(var(--scale-factor, 1) * var(--user-unit)); --scale-round-x: 1px; --scale-round-y: 1px; }
#canvas canvas { display: block; }
</style></head>
<body><div id="canvas"></div><div class="textLayer"></div><div class="annotationLayer"></div></body></html>`;
}

/**
 * A link service that writes link targets into hrefs: outside addresses as
 * they are, destinations inside the document as JSON text, which the book's
 * `resolveHref` reads. Following either is left to the section's own link
 * handling, so internal links navigate and are reported like any other.
 */
function linkService() {
  return {
    externalLinkEnabled: true,
    externalLinkTarget: 0,
    externalLinkRel: 'noopener noreferrer nofollow',
    pagesCount: 0,
    page: 1,
    rotation: 0,
    isInPresentationMode: false,
    addLinkAttributes(link: HTMLAnchorElement, url: string) {
      link.href = url;
    },
    getDestinationHash: (dest: unknown) => (dest ? JSON.stringify(dest) : '#'),
    getAnchorUrl: () => '#',
    goToDestination: () => undefined,
    goToPage: () => undefined,
    executeNamedAction: () => undefined,
    executeSetOCGState: () => undefined,
    setHash: () => undefined,
    eventBus: { dispatch: () => undefined },
  };
}

/** The page's image boxes as JSON; null when its operators cannot be read. */
async function imageBoxesJson(pdfjs: PdfJs, page: PDFPageProxy): Promise<string | null> {
  try {
    const ops = await page.getOperatorList();
    const viewport = page.getViewport({ scale: 1 });
    return JSON.stringify(imageBoxes(ops.fnArray, ops.argsArray, pdfjs.OPS as unknown as OpCodes, viewport));
  } catch {
    return null;
  }
}

/**
 * Draws a page document at the latest scale asked for, one drawing at a time:
 * two drawings at once would both fill the same text layer. A drawing told
 * that it is stale stops early and the newer scale is drawn after it. The
 * root is marked busy while drawings are pending.
 */
function drawLatest(doc: Document, draw: (scale: number, stale: () => boolean) => Promise<void>) {
  let wanted: number | null = null;
  let drawing = false;
  const stale = () => wanted !== null;
  return (scale: number) => {
    wanted = scale;
    if (drawing) return;
    drawing = true;
    doc.documentElement.setAttribute('aria-busy', 'true');
    void (async () => {
      while (wanted !== null) {
        const next = wanted;
        wanted = null;
        await draw(next, stale).catch(() => undefined);
      }
      drawing = false;
      doc.documentElement.removeAttribute('aria-busy');
    })();
  };
}

interface PageParts {
  pdfjs: PdfJs;
  page: PDFPageProxy;
  styles: () => Promise<string | null>;
  boxes: () => Promise<string | null>;
}

/** A canvas showing the page at `scale`, and the viewport to draw it with: no more pixels than the bound allows. */
function pageCanvas(doc: Document, page: PDFPageProxy, scale: number) {
  const { width, height } = page.getViewport({ scale: 1 });
  const viewport = page.getViewport({ scale: boundedScale(width, height, scale) });
  const canvas = doc.createElement('canvas');
  canvas.width = Math.max(1, Math.floor(viewport.width));
  canvas.height = Math.max(1, Math.floor(viewport.height));
  canvas.style.width = `${Math.max(1, Math.floor(width * scale))}px`;
  canvas.style.height = `${Math.max(1, Math.floor(height * scale))}px`;
  return { canvas, viewport };
}

async function renderPage(
  { pdfjs, page, styles, boxes }: PageParts,
  doc: Document,
  scale: number,
  stale: () => boolean,
) {
  await applyLayerStyles(doc, styles);
  const dpr = globalThis.devicePixelRatio || 1;
  const viewport: PageViewport = page.getViewport({ scale: scale * dpr });
  const { canvas, viewport: drawn } = pageCanvas(doc, page, scale * dpr);
  const context = canvas.getContext('2d');
  if (!context) return;
  await page.render({ canvasContext: context, viewport: drawn, canvas } as Parameters<PDFPageProxy['render']>[0])
    .promise;
  if (stale()) return;
  doc.querySelector('#canvas')?.replaceChildren(canvas);
  const root = doc.documentElement;
  root.style.transform = `scale(${1 / dpr})`;
  root.style.transformOrigin = 'top left';
  root.style.setProperty('--scale-factor', String(scale * dpr));
  // Every document of the page gets the boxes: a page shown again is a new document.
  if (!root.hasAttribute(PDF_IMAGES_ATTR)) {
    const json = await boxes();
    if (json !== null) root.setAttribute(PDF_IMAGES_ATTR, json);
  }

  const textLayer = doc.querySelector<HTMLElement>('.textLayer');
  if (textLayer) {
    textLayer.replaceChildren();
    await new pdfjs.TextLayer({ textContentSource: page.streamTextContent(), container: textLayer, viewport }).render();
    // The renderer measures text on hidden canvases of its own; keep them out of the layout.
    for (const c of Array.from(doc.querySelectorAll<HTMLCanvasElement>('canvas.hiddenCanvasElement'))) {
      c.style.width = c.style.height = '0';
      c.style.display = 'none';
    }
    const end = doc.createElement('div');
    end.className = 'endOfContent';
    textLayer.append(end);
    if (!textLayer.dataset.ovraPointer) {
      textLayer.dataset.ovraPointer = '1';
      textLayer.addEventListener('pointerdown', () => textLayer.classList.add('selecting'));
      doc.addEventListener('pointerup', () => textLayer.classList.remove('selecting'));
    }
  }

  const annotationLayer = doc.querySelector<HTMLDivElement>('.annotationLayer');
  if (annotationLayer) {
    annotationLayer.replaceChildren();
    const annotations = await page.getAnnotations();
    const layer = new pdfjs.AnnotationLayer({
      div: annotationLayer,
      page,
      viewport: viewport.clone({ dontFlip: true }),
      accessibilityManager: null,
      annotationCanvasMap: null,
      annotationEditorUIManager: null,
      structTreeLayer: null,
      commentManager: null,
      linkService: linkService(),
      annotationStorage: null,
    } as unknown as ConstructorParameters<PdfJs['AnnotationLayer']>[0]);
    await layer.render({
      annotations,
      viewport: viewport.clone({ dontFlip: true }),
      div: annotationLayer,
      page,
      linkService: linkService(),
      renderForms: false,
    } as unknown as Parameters<InstanceType<PdfJs['AnnotationLayer']>['render']>[0]);
  }
}

function outlineToToc(items: unknown): { label: string; href: string; subitems?: unknown[] }[] {
  if (!Array.isArray(items)) return [];
  return items.slice(0, 10_000).map((item: { title?: unknown; dest?: unknown; items?: unknown }) => {
    const entry: { label: string; href: string; subitems?: unknown[] } = {
      label: typeof item?.title === 'string' ? item.title : '',
      href: item?.dest == null ? '' : JSON.stringify(item.dest),
    };
    const sub = outlineToToc(item?.items);
    if (sub.length) entry.subitems = sub;
    return entry;
  });
}

function rangeTransport(pdfjs: PdfJs, file: Blob) {
  const transport = new pdfjs.PDFDataRangeTransport(file.size, new Uint8Array());
  transport.requestDataRange = (begin: number, end: number) => {
    file
      .slice(begin, end)
      .arrayBuffer()
      .then((buf) => transport.onDataRange(begin, new Uint8Array(buf)))
      .catch(() => transport.onDataRange(begin, new Uint8Array()));
  };
  return transport;
}

export async function makePDF(file: Blob, { baseUrl }: MakePdfOptions): Promise<RendererBook> {
  const styles = layerStyles(baseUrl);
  const pdfjs = await import('pdfjs-dist');
  // pdf.js takes its worker's address from its own global, read while
  // getDocument creates the worker; set right before the call, it is the
  // address this document was opened with.
  pdfjs.GlobalWorkerOptions.workerSrc = baseUrl + PDF_WORKER;
  const pdf: PDFDocumentProxy = await pdfjs.getDocument({
    range: rangeTransport(pdfjs, file),
    length: file.size,
    cMapUrl: baseUrl + PDF_CMAPS,
    cMapPacked: true,
    standardFontDataUrl: baseUrl + PDF_STANDARD_FONTS,
    wasmUrl: baseUrl + PDF_WASM,
    iccUrl: baseUrl + PDF_ICCS,
    isEvalSupported: false,
    enableXfa: false,
    disableAutoFetch: true,
    disableStream: true,
  }).promise;

  const { info, metadata } = await pdf.getMetadata().catch(() => ({ info: {}, metadata: null }));
  const outline = await pdf.getOutline().catch(() => null);
  const pages = new Map<number, Promise<{ src: string; onZoom: (a: { doc: Document; scale: number }) => void }>>();
  const urls = new Set<string>();

  const loadPage = (index: number) => {
    let p = pages.get(index);
    if (!p) {
      p = pdf.getPage(index + 1).then((page) => {
        const vp = page.getViewport({ scale: 1 });
        const src = URL.createObjectURL(new Blob([pageHtml(vp.width, vp.height)], { type: 'text/html' }));
        urls.add(src);
        let boxes: Promise<string | null> | null = null;
        const parts: PageParts = { pdfjs, page, styles, boxes: () => (boxes ??= imageBoxesJson(pdfjs, page)) };
        const drawers = new WeakMap<Document, (scale: number) => void>();
        const onZoom = ({ doc, scale }: { doc: Document; scale: number }) => {
          let draw = drawers.get(doc);
          if (!draw) {
            draw = drawLatest(doc, (s, stale) => renderPage(parts, doc, s, stale));
            drawers.set(doc, draw);
          }
          draw(scale);
        };
        return { src, onZoom };
      });
      pages.set(index, p);
    }
    return p;
  };

  const sections: RendererSection[] = Array.from({ length: pdf.numPages }, (_, index) => ({
    id: index,
    size: 1000,
    load: () => loadPage(index),
  }));

  const resolve = (href: string) => resolvePdfDestination(pdf, href);
  const book: RendererBook = {
    rendition: { layout: 'pre-paginated' },
    metadata: pdfMetadata(info, metadata as XmpLike | null),
    toc: outlineToToc(outline),
    sections,
    isExternal: (href: string) => /^\w+:/i.test(href),
    resolveHref: (href: string) => resolve(href),
    splitTOCHref: async (href: string) => [await resolve(href).then((r) => r?.index ?? null), null],
    getTOCFragment: (doc: Document) => doc.documentElement,
    getCover: async () => {
      const page = await pdf.getPage(1);
      const { canvas, viewport } = pageCanvas(document, page, 1);
      const context = canvas.getContext('2d');
      if (!context) return null;
      await page.render({ canvasContext: context, viewport, canvas } as Parameters<PDFPageProxy['render']>[0]).promise;
      return new Promise<Blob | null>((ok) => canvas.toBlob(ok));
    },
    destroy: () => {
      for (const url of urls) URL.revokeObjectURL(url);
      urls.clear();
      pdf.destroy().catch(() => undefined);
    },
  };
  return book;
}
