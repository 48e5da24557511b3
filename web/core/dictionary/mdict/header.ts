// The MDict header: a length, UTF-16LE text of XML-like attributes, a checksum.

import type { ByteSource } from '../byteSource';
import { MDictError } from './mdictError';

/** Headers carry a title, a description and a style sheet: kilobytes, not megabytes. */
export const MAX_HEADER_BYTES = 4 * 1024 * 1024;

export type MDictEncoding = 'utf-8' | 'utf-16le' | 'gbk' | 'big5';

export interface MDictHeader {
  major: 1 | 2;
  /** Bit 1: the key index is scrambled. (Bit 0, record encryption, is refused.) */
  encrypted: number;
  encoding: MDictEncoding;
  caseSensitive: boolean;
  title: string;
  description: string;
  /** The style sheet as the header gives it. */
  styleSheet: string;
  /** Style number → opening and closing fragments. */
  styles: Map<string, [string, string]>;
  /** Where the key section starts. */
  end: number;
}

export function decodeHeaderEntities(value: string): string {
  return value
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&#(x[0-9a-f]+|\d+);/gi, (whole, code: string) => {
      const point = code[0] === 'x' || code[0] === 'X' ? Number.parseInt(code.slice(1), 16) : Number(code);
      return point <= 0x10ffff ? String.fromCodePoint(point) : whole;
    })
    .replace(/&amp;/g, '&');
}

export function parseHeaderAttributes(text: string): Map<string, string> {
  const attributes = new Map<string, string>();
  for (const match of text.replace(/\0+$/, '').matchAll(/([A-Za-z_][\w.-]*)\s*=\s*"([^"]*)"/g)) {
    attributes.set(match[1] as string, decodeHeaderEntities(match[2] as string));
  }
  return attributes;
}

function resolveEncrypted(raw: string | undefined): number {
  const value = (raw ?? '').trim().toLowerCase();
  if (value === '' || value === 'no' || value === 'false') return 0;
  if (value === 'yes' || value === 'true') return 1;
  if (/^\d+$/.test(value)) return Number(value);
  throw new MDictError('header', `unrecognised Encrypted value "${raw}"`);
}

export function resolveEncoding(raw: string | undefined): MDictEncoding {
  const name = (raw ?? '').toUpperCase().replace(/[-\s]/g, '');
  if (name === 'UTF16') return 'utf-16le';
  if (name === 'GBK' || name === 'GB2312' || name === 'GB18030') return 'gbk';
  if (name === 'BIG5') return 'big5';
  return 'utf-8';
}

function parseStyles(sheet: string): Map<string, [string, string]> {
  const styles = new Map<string, [string, string]>();
  const lines = sheet.split(/\r?\n/);
  for (let i = 0; i < lines.length; i += 3) {
    const number = lines[i]?.trim();
    if (number) styles.set(number, [lines[i + 1] ?? '', lines[i + 2] ?? '']);
  }
  return styles;
}

/** Reads the header text only; no version or encryption checks. */
export async function readHeaderAttributes(
  source: ByteSource,
): Promise<{ attributes: Map<string, string>; end: number }> {
  const head = await source.read(0, 4);
  if (head.length < 4) throw new MDictError('truncated', 'MDict file ends inside its header');
  const length = new DataView(head.buffer, head.byteOffset, 4).getUint32(0);
  if (length > MAX_HEADER_BYTES) throw new MDictError('header', 'MDict header declares an implausible size');
  const text = await source.read(4, length);
  if (text.length < length || source.size < 4 + length + 4) {
    throw new MDictError('truncated', 'MDict file ends inside its header');
  }
  const attributes = parseHeaderAttributes(new TextDecoder('utf-16le').decode(text));
  if (!attributes.has('GeneratedByEngineVersion') && !attributes.has('Encoding') && !attributes.has('Format')) {
    throw new MDictError('header', 'not an MDict header');
  }
  return { attributes, end: 4 + length + 4 };
}

export function majorVersion(attributes: Map<string, string>): number {
  const raw = attributes.get('GeneratedByEngineVersion');
  if (raw === undefined) return 2;
  return Number.parseInt(raw.trim(), 10);
}

/**
 * Resolves what the reader needs from the header. A resource file (.mdd)
 * always keys its entries in UTF-16LE, whatever its header says.
 */
export async function readMDictHeader(source: ByteSource, resourceFile: boolean): Promise<MDictHeader> {
  const { attributes, end } = await readHeaderAttributes(source);
  const major = majorVersion(attributes);
  if (major !== 1 && major !== 2) {
    throw new MDictError('version', `MDict v${major}.x is not supported (need v1.2 or v2.x)`);
  }
  const encrypted = resolveEncrypted(attributes.get('Encrypted'));
  if (encrypted & 1) {
    throw new MDictError('encrypted-record', 'record-level (purchaser-key) encryption is not supported');
  }
  const caseFlag = (attributes.get('KeyCaseSensitive') ?? '').trim().toLowerCase();
  return {
    major,
    encrypted,
    encoding: resourceFile ? 'utf-16le' : resolveEncoding(attributes.get('Encoding')),
    caseSensitive: caseFlag === 'yes' || caseFlag === 'true',
    title: (attributes.get('Title') ?? '').trim(),
    description: attributes.get('Description') ?? '',
    styleSheet: attributes.get('StyleSheet') ?? '',
    styles: parseStyles(attributes.get('StyleSheet') ?? ''),
    end,
  };
}
