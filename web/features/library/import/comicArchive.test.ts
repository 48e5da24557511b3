import { describe, expect, it } from 'vitest';
import { createHostClient, HostError } from '../../host';
import { createHostComicArchiveReader } from './comicArchive';

const enc = new TextEncoder();

// A host holding one listed archive; it records which files were read.
function hostWith(entries: Array<{ path: string; encrypted?: boolean }>, failOpen?: HostError) {
  const read: string[] = [];
  const client = createHostClient(
    {
      async invoke(cmd, args) {
        const { index } = args as { index: number };
        if (cmd === 'plugin:archive|open') {
          if (failOpen) throw failOpen;
          const listed = entries.map((entry, i) => ({ index: i, size: 1, encrypted: false, ...entry }));
          return { rid: 1, encrypted: listed.some((entry) => entry.encrypted), entries: listed };
        }
        if (cmd === 'plugin:archive|read') {
          read.push(entries[index]?.path ?? '?');
          return { blob: `b${index}` };
        }
        return null;
      },
      fetchBlob: async (token) => enc.encode(`bytes of ${token}`),
      upload: async () => 'u',
    },
    { subscribe: () => () => undefined },
  );
  return { read: createHostComicArchiveReader(client), taken: read };
}

const cbr = new File(['RAR'], 'Three Pages.cbr');

describe('createHostComicArchiveReader', () => {
  it('reads only the images and ComicInfo.xml of the archive', async () => {
    const host = hostWith([
      { path: '10.JPG' },
      { path: 'extras/video.mkv' },
      { path: 'ComicInfo.xml' },
      { path: '2.webp' },
    ]);
    const result = await host.read(cbr);
    expect(host.taken).toEqual(['10.JPG', 'ComicInfo.xml', '2.webp']);
    expect('entries' in result && result.entries.map((entry) => entry.path)).toEqual([
      '10.JPG',
      'ComicInfo.xml',
      '2.webp',
    ]);
  });

  it.each([
    ['a password-protected archive', hostWith([], new HostError('encrypted', 'protected')), 'encrypted'],
    ['an encrypted page', hostWith([{ path: '1.jpg', encrypted: true }]), 'encrypted'],
    ['a damaged archive', hostWith([], new HostError('invalid_argument', 'Truncated RAR')), 'failed'],
  ])('answers %s with the failure the import maps to its message', async (_, host, error) => {
    expect(await host.read(cbr)).toMatchObject({ error });
  });
});
