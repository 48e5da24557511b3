export declare const DEFAULT_PDF_RESOURCE_PATH: '/pdfjs/';
export declare const PDF_WORKER: 'pdf.worker.mjs';
export declare const PDF_LAYER_STYLES: readonly ['text_layer_builder.css', 'annotation_layer_builder.css'];
export declare const PDF_CMAPS: 'cmaps/';
export declare const PDF_STANDARD_FONTS: 'standard_fonts/';
export declare const PDF_WASM: 'wasm/';
export declare const PDF_ICCS: 'iccs/';
export declare const PDF_DATA_DIRS: readonly ['cmaps/', 'standard_fonts/', 'wasm/', 'iccs/'];
