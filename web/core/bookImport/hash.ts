// Book hashes: lower-case hex SHA-256 of a file's bytes. Audiobooks run to
// gigabytes, so large files are hashed as they stream and never held whole.

import { sha256 } from '@noble/hashes/sha2.js';
import { bytesToHex } from '@noble/hashes/utils.js';

// Web Crypto has no incremental digest but is several times faster than the
// script one, so files up to this size are read once and digested natively.
export const WHOLE_DIGEST_MAX_BYTES = 64 * 1024 * 1024;

async function* chunksOf(blob: Blob): AsyncGenerator<Uint8Array> {
  const reader = blob.stream().getReader();
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return;
      yield value;
    }
  } finally {
    reader.releaseLock();
  }
}

/**
 * A blob's bytes. Read as a stream: in WebKitGTK `Blob.arrayBuffer()` of a
 * few megabytes takes several times longer than streaming the same bytes.
 */
export async function readBlobBytes(blob: Blob): Promise<Uint8Array<ArrayBuffer>> {
  const out = new Uint8Array(blob.size);
  let at = 0;
  for await (const chunk of chunksOf(blob)) {
    if (at + chunk.length > out.length) throw new Error('The file changed while it was read');
    out.set(chunk, at);
    at += chunk.length;
  }
  if (at !== out.length) throw new Error('The file changed while it was read');
  return out;
}

export async function hashBlob(blob: Blob, wholeDigestMaxBytes = WHOLE_DIGEST_MAX_BYTES): Promise<string> {
  if (blob.size <= wholeDigestMaxBytes) {
    return bytesToHex(new Uint8Array(await crypto.subtle.digest('SHA-256', await readBlobBytes(blob))));
  }
  const digest = sha256.create();
  for await (const chunk of chunksOf(blob)) digest.update(chunk);
  return bytesToHex(digest.digest());
}

export async function sha256Hex(text: string): Promise<string> {
  return bytesToHex(new Uint8Array(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text))));
}
