// The names under which the PDF renderer's files are served, shared by the
// build step that serves them (in Node) and the adaptor that fetches them
// (in the page). Plain JavaScript, so Node loads it as it is.

/** Where the web app serves the files when the caller names no other place. */
export const DEFAULT_PDF_RESOURCE_PATH = '/pdfjs/';

export const PDF_WORKER = 'pdf.worker.mjs';

export const PDF_LAYER_STYLES = Object.freeze(['text_layer_builder.css', 'annotation_layer_builder.css']);

export const PDF_CMAPS = 'cmaps/';

export const PDF_STANDARD_FONTS = 'standard_fonts/';

/** The image decoders (JPEG 2000, JBIG2) and colour management, as WebAssembly with a script fallback. */
export const PDF_WASM = 'wasm/';

/** The colour profile that CMYK images are converted with. */
export const PDF_ICCS = 'iccs/';

/** The folders of data files the renderer fetches by name. */
export const PDF_DATA_DIRS = Object.freeze([PDF_CMAPS, PDF_STANDARD_FONTS, PDF_WASM, PDF_ICCS]);
