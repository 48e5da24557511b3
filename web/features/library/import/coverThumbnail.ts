// Covers are kept as thumbnails: library pages show hundreds at once, and a
// scanned comic's first page can be tens of megabytes.

/** Longest side of a stored cover, in pixels. */
export const COVER_THUMBNAIL_MAX_SIDE = 512;
const THUMBNAIL_TYPE = 'image/jpeg';
const THUMBNAIL_QUALITY = 0.85;

export type MakeThumbnail = (image: Blob) => Promise<Blob>;

/** The scale that fits a width and height into the thumbnail box, never enlarging. */
export const thumbnailScale = (width: number, height: number, maxSide = COVER_THUMBNAIL_MAX_SIDE): number =>
  width > 0 && height > 0 ? Math.min(1, maxSide / Math.max(width, height)) : 1;

/**
 * A JPEG of at most 512 px a side; the image itself when it is already that
 * small, or when this platform cannot decode or draw it (an SVG, a format
 * the webview lacks, no OffscreenCanvas).
 */
export const makeCoverThumbnail: MakeThumbnail = async (image) => {
  if (typeof createImageBitmap !== 'function' || typeof OffscreenCanvas !== 'function') return image;
  let bitmap: ImageBitmap | undefined;
  try {
    bitmap = await createImageBitmap(image);
    const scale = thumbnailScale(bitmap.width, bitmap.height);
    if (scale === 1) return image;
    const canvas = new OffscreenCanvas(
      Math.max(1, Math.round(bitmap.width * scale)),
      Math.max(1, Math.round(bitmap.height * scale)),
    );
    const context = canvas.getContext('2d');
    if (!context) return image;
    // JPEG has no transparency; a white ground keeps transparent covers readable.
    context.fillStyle = '#fff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.drawImage(bitmap, 0, 0, canvas.width, canvas.height);
    return await canvas.convertToBlob({ type: THUMBNAIL_TYPE, quality: THUMBNAIL_QUALITY });
  } catch {
    return image;
  } finally {
    bitmap?.close();
  }
};
