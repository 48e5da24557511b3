// The image types a book's pages and covers may have, known by file extension.

const IMAGE_TYPES: Record<string, string> = {
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  png: 'image/png',
  gif: 'image/gif',
  bmp: 'image/bmp',
  webp: 'image/webp',
  svg: 'image/svg+xml',
  jxl: 'image/jxl',
  avif: 'image/avif',
};

/** The image type named by a file's extension, in any case; empty when it names none. */
export const typeFromName = (name: string): string => IMAGE_TYPES[name.split('.').pop()?.toLowerCase() ?? ''] ?? '';
