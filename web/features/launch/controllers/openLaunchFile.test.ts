import { describe, expect, it, vi } from 'vitest';
import { HostError, type LaunchFile } from '../../host';
import type { ImportResult } from '../../library';
import { type LaunchFileDeps, openLaunchFile } from './openLaunchFile';

const HASH = 'a'.repeat(64);

function deps(overrides: Partial<LaunchFileDeps> = {}): LaunchFileDeps {
  return {
    readFile: async () => new Uint8Array([1, 2, 3]),
    findBook: async () => undefined,
    importFile: async (file) => ({ ok: true, hash: HASH, file, audio: false }),
    ...overrides,
  };
}

describe('openLaunchFile', () => {
  it('imports the bytes under the file name and opens the book, or the player for audio', async () => {
    const importFile = vi.fn(
      async (file: File): Promise<ImportResult> => ({ ok: true, hash: HASH, file, audio: false }),
    );
    const readFile = vi.fn(async () => new Uint8Array([7, 8]));
    const launched: LaunchFile = { token: 't1', name: 'Moby Dick.epub', size: 2 };
    expect(await openLaunchFile(launched, deps({ readFile, importFile }))).toEqual({
      kind: 'open',
      path: `/reader?book=${HASH}`,
    });
    expect(readFile).toHaveBeenCalledWith('t1');
    const imported = importFile.mock.calls[0]?.[0] as File;
    expect(imported.name).toBe('Moby Dick.epub');
    expect(new Uint8Array(await imported.arrayBuffer())).toEqual(new Uint8Array([7, 8]));

    const audio = deps({ importFile: async (file) => ({ ok: true, hash: HASH, file, audio: true }) });
    expect(await openLaunchFile({ token: 't2', name: '01.mp3', size: 1 }, audio)).toEqual({
      kind: 'open',
      path: `/listen?hash=${HASH}`,
    });
  });

  it('opens a book the library holds without importing it again', async () => {
    const importFile = vi.fn(deps().importFile);
    const findBook = vi.fn(async (file: File) =>
      (await file.text()) === 'known' ? { hash: HASH, format: 'EPUB' } : undefined,
    );
    const known = deps({ readFile: async () => new TextEncoder().encode('known'), findBook, importFile });
    expect(await openLaunchFile({ token: 't', name: 'again.epub', size: 5 }, known)).toEqual({
      kind: 'open',
      path: `/reader?book=${HASH}`,
    });
    expect(importFile).not.toHaveBeenCalled();
  });

  it.each<[string, LaunchFile, Partial<LaunchFileDeps>, { key: string; params: object }]>([
    [
      'a missing file',
      { name: 'b.epub', problem: 'missing' },
      {},
      { key: 'launch.missing', params: { name: 'b.epub' } },
    ],
    ['a folder', { name: 'shelf', problem: 'not_a_file' }, {}, { key: 'launch.notAFile', params: { name: 'shelf' } }],
    [
      'an unknown kind',
      { name: 'a.doc', problem: 'unsupported' },
      {},
      { key: 'launch.unsupported', params: { name: 'a.doc' } },
    ],
    ['a huge file', { name: 'h.pdf', problem: 'too_large' }, {}, { key: 'launch.tooLarge', params: { name: 'h.pdf' } }],
    [
      'a file gone before it was read',
      { token: 't', name: 'b.epub', size: 1 },
      { readFile: async () => Promise.reject(new HostError('not_found', 'The file is gone')) },
      { key: 'launch.missing', params: { name: 'b.epub' } },
    ],
    [
      'a file that grew past the cap',
      { token: 't', name: 'b.epub', size: 1 },
      { readFile: async () => Promise.reject(new HostError('too_large', 'larger')) },
      { key: 'launch.tooLarge', params: { name: 'b.epub' } },
    ],
    [
      'a read that fails otherwise',
      { token: 't', name: 'b.epub', size: 1 },
      { readFile: async () => Promise.reject(new Error('socket closed')) },
      { key: 'launch.unreadable', params: { name: 'b.epub' } },
    ],
    [
      'a book the engine cannot open',
      { token: 't', name: 'b.epub', size: 1 },
      { importFile: async () => ({ ok: false, errorKey: 'library.bookUnreadable' }) },
      { key: 'library.bookUnreadable', params: { name: 'b.epub' } },
    ],
    [
      'a failed import',
      { token: 't', name: 'b.epub', size: 1 },
      { importFile: async () => ({ ok: false, message: 'Quota exceeded' }) },
      { key: 'library.importFailed', params: { name: 'b.epub', reason: 'Quota exceeded' } },
    ],
  ])('says why %s did not open', async (_label, launched, overrides, notice) => {
    const importFile = vi.fn(overrides.importFile ?? deps().importFile);
    expect(await openLaunchFile(launched, deps({ ...overrides, importFile }))).toEqual({ kind: 'failed', notice });
    if ('problem' in launched) expect(importFile).not.toHaveBeenCalled();
  });
});
