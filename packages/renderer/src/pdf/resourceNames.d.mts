export declare const DEFAULT_PDF_RESOURCE_PATH: '/pdfjs/';
export declare const PDF_WORKER: 'pdf.worker.mjs';
export declare const PDF_LAYER_STYLES: readonly ['text_layer_builder.css', 'annotation_layer_builder.css'];
export declare const PDF_CMAPS: 'cmaps/';
export declare const PDF_STANDARD_FONTS: 'standard_fonts/';
