// The EPUBs we generate from text pass the reference EPUB checker, with no
// warnings: every construct the Markdown conversion writes appears here.

import { execFile } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, expect, it } from 'vitest';
import { convertTextToEpub } from '../../web/core/bookImport';
import { describeWith, file } from '../lib/requirements';

const EPUBCHECK_JAR = '/usr/share/java/epubcheck.jar';
const run = promisify(execFile);
// The checker is short-lived: the JIT's first tier and the serial collector
// start it markedly faster on a busy two-core machine.
const QUICK_START = ['-XX:TieredStopAtLevel=1', '-XX:+UseSerialGC'];
const dir = mkdtempSync(join(tmpdir(), 'ovra-epubcheck-'));
afterAll(() => rmSync(dir, { recursive: true, force: true }));

const MARKDOWN = [
  '---',
  'title: "Everything <&> \\"quoted\\""',
  'author: Ann Example',
  'language: de-CH',
  'date: 2020-05-01',
  'description: A test & more',
  'publisher: Press',
  'tags: [one, two]',
  'identifier: urn:isbn:9780141439518',
  'series: Saga',
  'series_index: 3',
  '---',
  '# Heading *one*',
  '###### Six',
  'A paragraph with **strong**, *em*, _under_, `<code>` and [a link](https://example.org/?a=1&b=2),',
  '[mail](mailto:a@example.org), [dropped](javascript:alert(1)) and a bell \u0007 character.',
  '',
  '- item *one*',
  '+ item two',
  '1. first',
  '2. second',
  '> quoted',
  '> lines',
  '***',
  '```',
  '<not> & markup',
  '```',
].join('\n');

const encode = (text: string) => new TextEncoder().encode(text);

describeWith(
  [file(EPUBCHECK_JAR, 'EPUBCheck; apt-get install epubcheck'), file('/usr/bin/java', 'Java')],
  'generated EPUBs',
  () => {
    it.each([
      ['Markdown with every construct', () => convertTextToEpub(encode(MARKDOWN), 'all.md', 'md').bytes],
      [
        'plain text in GBK',
        () => convertTextToEpub(new Uint8Array([0xb5, 0xda, 0xd2, 0xbb, 0x0a, 0x3c]), 'x.txt', 'txt').bytes,
      ],
    ])('%s passes EPUBCheck', { timeout: 180_000 }, async (name, make) => {
      const path = join(dir, `${name.replace(/\W+/g, '-')}.epub`);
      writeFileSync(path, make());
      const { stdout, stderr } = await run('java', [...QUICK_START, '-jar', EPUBCHECK_JAR, path]).catch((e) => e);
      expect(`${stdout}${stderr}`).toContain('No errors or warnings detected.');
    });
  },
);
