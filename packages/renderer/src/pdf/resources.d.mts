import type { Plugin } from 'vite';

export declare const DEFAULT_PDF_RESOURCE_PATH: '/pdfjs/';
/** The file served for `name` (a path below the resource base), or null for a name we do not serve. */
export declare function pdfResourceFile(name: string): string | null;
/** Copies the resources under "/pdfjs/" in the web app's output and serves them from the development server. */
export declare function pdfResources(): Plugin;
