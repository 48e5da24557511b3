// Book hashes: lower-case hex SHA-256 of a file's bytes. Audiobooks run to
// gigabytes, so large files are hashed in slices and never copied whole.

import { sha256 } from '@noble/hashes/sha2.js';
import { bytesToHex } from '@noble/hashes/utils.js';

/** Slice read per step when streaming. */
export const HASH_SLICE_BYTES = 4 * 1024 * 1024;
// Web Crypto has no incremental digest but is several times faster than the
// script one, so files up to this size are read once and digested natively.
export const WHOLE_DIGEST_MAX_BYTES = 64 * 1024 * 1024;

const hex = (buffer: ArrayBuffer) => bytesToHex(new Uint8Array(buffer));

export async function hashBlob(blob: Blob, wholeDigestMaxBytes = WHOLE_DIGEST_MAX_BYTES): Promise<string> {
  if (blob.size <= wholeDigestMaxBytes) return hex(await crypto.subtle.digest('SHA-256', await blob.arrayBuffer()));
  const digest = sha256.create();
  for (let at = 0; at < blob.size; at += HASH_SLICE_BYTES) {
    digest.update(new Uint8Array(await blob.slice(at, at + HASH_SLICE_BYTES).arrayBuffer()));
  }
  return bytesToHex(digest.digest());
}

export async function sha256Hex(text: string): Promise<string> {
  return hex(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text)));
}
