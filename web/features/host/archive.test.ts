import { describe, expect, it } from 'vitest';
import { HostCommand } from '../../core/hostCommands';
import { ArchiveEncryptedError, ArchiveReadError, readArchiveEntries } from './archive';
import { createHostClient } from './client';
import { HostError, HostUnavailableError } from './errors';
import { UnavailableTransport } from './transport';

interface FakeEntry {
  path: string;
  text: string;
  encrypted?: boolean;
}

interface FakeArchiveHost {
  // What the host answers to open; entries get the indices 0, 2, 4… as if
  // folders sat between them.
  entries?: FakeEntry[];
  encrypted?: boolean;
  failOpen?: HostError;
  failRead?: HostError;
}

const enc = new TextEncoder();
const dec = new TextDecoder();

// A host that serves one archive: it records every command, checks that the
// uploaded bytes are the file's, and parks each read's bytes as a blob.
function createArchiveHost(host: FakeArchiveHost) {
  const calls: Array<[string, unknown]> = [];
  const uploads: string[] = [];
  const blobs = new Map<string, Uint8Array>();
  const entries = (host.entries ?? []).map((entry, i) => ({ ...entry, index: i * 2 }));
  const client = createHostClient(
    {
      async invoke(cmd, args) {
        calls.push([cmd, args]);
        const { index } = args as { index: number };
        switch (cmd) {
          case HostCommand.ArchiveOpen:
            if (host.failOpen) throw host.failOpen;
            return {
              rid: 7,
              encrypted: host.encrypted ?? false,
              entries: entries.map(({ index, path, text, encrypted }) => ({
                index,
                path,
                size: text.length,
                encrypted: encrypted ?? false,
              })),
            };
          case HostCommand.ArchiveRead: {
            if (host.failRead) throw host.failRead;
            const token = `blob${index}`;
            blobs.set(token, enc.encode(entries.find((entry) => entry.index === index)?.text));
            return { blob: token };
          }
          default:
            return null;
        }
      },
      fetchBlob: async (token) => blobs.get(token) ?? new Uint8Array(),
      upload: async (bytes) => {
        uploads.push(dec.decode(bytes));
        return 'upload-token';
      },
    },
    { subscribe: () => () => undefined },
  );
  const commands = () => calls.map(([cmd, args]) => `${cmd.replace('plugin:archive|', '')} ${JSON.stringify(args)}`);
  return { client, calls, uploads, commands };
}

const comic = new Blob(['RAR bytes']);
const pages: FakeEntry[] = [
  { path: '10.JPG', text: 'ten' },
  { path: 'ComicInfo.xml', text: '<ComicInfo/>' },
  { path: 'extras/credits.txt', text: 'credits', encrypted: true },
  { path: '2.jpg', text: 'two' },
];
const images = (entry: { path: string }) => /\.jpe?g$/i.test(entry.path);

describe('readArchiveEntries', () => {
  it('uploads the file, reads the files the filter takes in archive order and closes the archive', async () => {
    const host = createArchiveHost({ entries: pages });
    const { entries } = await readArchiveEntries(host.client, comic, { filter: images });
    expect(entries.map(({ path, bytes }) => [path, dec.decode(bytes)])).toEqual([
      ['10.JPG', 'ten'],
      ['2.jpg', 'two'],
    ]);
    expect(host.uploads).toEqual(['RAR bytes']);
    expect(host.commands()).toEqual([
      'open {"upload":"upload-token"}',
      'read {"rid":7,"index":0}',
      'read {"rid":7,"index":6}',
      'close {"rid":7}',
    ]);
  });

  it.each([
    ['the host finds encrypted headers', { failOpen: new HostError('encrypted', 'The archive is password-protected') }],
    ['the archive holds encrypted data', { entries: pages.slice(0, 1), encrypted: true }],
    ['a file taken is encrypted', { entries: pages }],
    ['a read meets encrypted data', { entries: pages.slice(0, 1), failRead: new HostError('encrypted', 'protected') }],
  ])('reports a password-protected archive when %s', async (_, setup: FakeArchiveHost) => {
    const host = createArchiveHost(setup);
    await expect(readArchiveEntries(host.client, comic)).rejects.toBeInstanceOf(ArchiveEncryptedError);
    // Whatever was opened is closed again.
    expect(host.commands().filter((command) => command.startsWith('close'))).toHaveLength(setup.failOpen ? 0 : 1);
  });

  it.each([
    [
      'a damaged archive',
      { failOpen: new HostError('invalid_argument', 'Truncated RAR file data') },
      'invalid_argument',
    ],
    ['an archive past the limits', { failOpen: new HostError('too_large', 'More than 10000 entries') }, 'too_large'],
    [
      'a read past the limits',
      { entries: pages.slice(0, 1), failRead: new HostError('too_large', 'Too big') },
      'too_large',
    ],
  ])('fails %s with ArchiveReadError carrying the host code', async (_, setup: FakeArchiveHost, code) => {
    const host = createArchiveHost(setup);
    const failure = readArchiveEntries(host.client, comic);
    await expect(failure).rejects.toBeInstanceOf(ArchiveReadError);
    await expect(failure).rejects.toMatchObject({ code });
  });

  it('stops when aborted and still closes the archive', async () => {
    const host = createArchiveHost({ entries: pages });
    const controller = new AbortController();
    const filter = (entry: { path: string }) => {
      if (entry.path === '2.jpg') controller.abort();
      return images(entry);
    };
    await expect(readArchiveEntries(host.client, comic, { filter, signal: controller.signal })).rejects.toMatchObject({
      name: 'AbortError',
    });
    expect(host.commands()).toEqual(['open {"upload":"upload-token"}', 'close {"rid":7}']);
  });

  it('says it needs the desktop app in a plain browser', async () => {
    const transport = new UnavailableTransport();
    const client = createHostClient(transport, transport);
    await expect(readArchiveEntries(client, comic)).rejects.toBeInstanceOf(HostUnavailableError);
  });
});
