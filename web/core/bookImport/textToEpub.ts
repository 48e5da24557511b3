// A plain-text or Markdown file as an EPUB the reader opens natively.

import { decodeBookText } from './decodeText';
import { buildEpub, EPUB_MEDIA_TYPE } from './epubPackage';
import type { TextKind } from './formats';
import { readMarkdownMetadata } from './markdownMetadata';
import { markdownToXhtml } from './markdownXhtml';
import type { ImportMetadata } from './metadata';
import { normalizeLineEnds, plainTextToXhtml } from './plainTextXhtml';
import { readPlainTextMetadata } from './plainTextMetadata';
import { removeXmlForbidden } from './xmlText';

export interface ConvertedBook {
  bytes: Uint8Array<ArrayBuffer>;
  name: string;
  type: string;
  metadata: ImportMetadata;
}

export function convertTextToEpub(bytes: Uint8Array, fileName: string, kind: TextKind): ConvertedBook {
  const text = removeXmlForbidden(decodeBookText(bytes).text);
  const metadata =
    kind === 'md'
      ? readMarkdownMetadata(normalizeLineEnds(text).split('\n'), fileName)
      : readPlainTextMetadata(text, fileName);
  const body = kind === 'md' ? markdownToXhtml(text) : plainTextToXhtml(text);
  return {
    bytes: buildEpub(metadata, body),
    name: `${metadata.title || 'Untitled'}.epub`,
    type: EPUB_MEDIA_TYPE,
    metadata,
  };
}
