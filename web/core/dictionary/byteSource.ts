// Random access to a stored file. Dictionaries are read a slice at a time so a
// large file never has to sit in memory whole.

export interface ByteSource {
  readonly size: number;
  /** The bytes in [offset, offset + length), clamped to the end of the file. */
  read(offset: number, length: number): Promise<Uint8Array>;
}

export function blobSource(blob: Blob): ByteSource {
  return {
    size: blob.size,
    async read(offset, length) {
      const end = Math.min(blob.size, offset + length);
      if (offset >= end) return new Uint8Array(0);
      return new Uint8Array(await blob.slice(offset, end).arrayBuffer());
    },
  };
}
