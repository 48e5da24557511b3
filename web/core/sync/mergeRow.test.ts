import { describe, expect, it } from 'vitest';
import { formatHLC } from './hlc';
import { mergeIncoming, mergeRow } from './mergeRow';
import { emptyRow, isRowDeleted, reincarnate, type SyncRow, setField, tombstone } from './row';

const at = (ms: number, device = 'a') => formatHLC(1_700_000_000_000 + ms, 0, device);

/** A "note" row built from writes: [field, value, ms, device], then an optional tombstone and generation. */
function row(writes: [string, unknown, number, string?][], opts: { deletedAt?: number; generation?: number } = {}) {
  let r = emptyRow('note', 'n1', at(0));
  for (let g = 0; g < (opts.generation ?? 0); g++) r = reincarnate(r, at(0));
  for (const [name, value, ms, device = 'a'] of writes) r = setField(r, name, value, at(ms, device), device);
  if (opts.deletedAt !== undefined) r = tombstone(r, at(opts.deletedAt));
  return r;
}

const values = (r: SyncRow) => Object.fromEntries(Object.entries(r.fields).map(([k, f]) => [k, f.v]));

describe('row writes', () => {
  it('raise updatedAt only forward and track deletion against later writes', () => {
    const r = setField(emptyRow('note', 'n1', at(5)), 'text', 'x', at(3), 'a');
    expect(r.updatedAt).toBe(at(5));
    const deleted = tombstone(r, at(7));
    expect([isRowDeleted(deleted), deleted.updatedAt]).toEqual([true, at(7)]);
    const back = setField(deleted, 'text', 'y', at(8), 'b');
    expect([isRowDeleted(back), back.updatedAt]).toEqual([false, at(8)]);
    const next = reincarnate(back, at(9));
    expect(next).toMatchObject({ fields: {}, deletedAt: null, reincarnation: 1, updatedAt: at(9) });
    expect(isRowDeleted(next)).toBe(false);
  });
});

describe('mergeRow', () => {
  it.each([
    {
      name: 'unions fields and keeps the later write of each',
      a: row([
        ['text', 'old', 1],
        ['color', 'red', 4],
      ]),
      b: row([
        ['text', 'new', 2, 'b'],
        ['color', 'blue', 3, 'b'],
        ['page', 7, 1, 'b'],
      ]),
      fields: { text: 'new', color: 'red', page: 7 },
      deleted: false,
    },
    {
      name: 'a higher generation replaces the row even when the other has newer fields',
      a: row([['text', 'newer', 9]]),
      b: row([['text', 'reborn', 2, 'b']], { generation: 1 }),
      fields: { text: 'reborn' },
      deleted: false,
    },
    {
      name: 'the later tombstone stands and hides older fields',
      a: row([['text', 'x', 1]], { deletedAt: 3 }),
      b: row([['text', 'y', 2, 'b']], { deletedAt: 5 }),
      fields: { text: 'y' },
      deleted: true,
    },
    {
      name: 'a write after the tombstone brings the row back',
      a: row([['text', 'x', 1]], { deletedAt: 3 }),
      b: row([['text', 'again', 4, 'b']]),
      fields: { text: 'again' },
      deleted: false,
    },
  ])('$name, in either order', ({ a, b, fields, deleted }) => {
    for (const merged of [mergeRow(a, b).row, mergeRow(b, a).row]) {
      expect(values(merged)).toEqual(fields);
      expect(isRowDeleted(merged)).toBe(deleted);
    }
  });

  it('sets deletedAt, updatedAt and schemaVersion from both rows', () => {
    const a = { ...row([['text', 'x', 2]], { deletedAt: 6 }), schemaVersion: 2 };
    const b = row([['text', 'y', 4, 'b']], { deletedAt: 3 });
    expect(mergeRow(a, b).row).toMatchObject({
      deletedAt: at(6),
      updatedAt: at(6),
      schemaVersion: 2,
      reincarnation: 0,
    });
    // Two fresh generations without fields keep the later creation time.
    const bare = reincarnate(emptyRow('note', 'n1', at(0)), at(8));
    expect(mergeRow(bare, reincarnate(emptyRow('note', 'n1', at(0)), at(9))).row.updatedAt).toBe(at(9));
  });

  it('reports the losing value of listed fields that differ, and nothing else', () => {
    const a = row([
      ['text', 'mine', 5],
      ['color', 'red', 1],
      ['style', { w: 1 }, 1],
    ]);
    const b = row([
      ['text', 'theirs', 3, 'b'],
      ['color', 'blue', 2, 'b'],
      ['style', { w: 1 }, 2, 'b'],
    ]);
    expect(mergeRow(a, b, ['text', 'style']).conflicts).toEqual([
      { kind: 'note', replicaId: 'n1', field: 'text', value: 'theirs', t: at(3, 'b'), s: 'b' },
    ]);
    expect(mergeRow(a, b).conflicts).toEqual([]);
  });

  it('picks the same write whatever the order when a peer reuses one time for two values', () => {
    const t = at(1, 'z');
    const a = setField(emptyRow('note', 'n1', at(0)), 'text', 'one', t, 'z');
    const b = setField(emptyRow('note', 'n1', at(0)), 'text', 'two', t, 'z');
    expect(mergeRow(a, b).row).toEqual(mergeRow(b, a).row);
  });

  it('refuses rows of different identities', () => {
    const other = { ...row([]), replicaId: 'n2' };
    expect(() => mergeRow(row([]), other)).toThrow('mergeRow: rows must share kind + replicaId');
    expect(() => mergeRow(row([]), { ...row([]), kind: 'book' })).toThrow('mergeRow: rows must share kind + replicaId');
  });
});

describe('mergeIncoming', () => {
  it('keeps a local write made while a push was in flight when the service answers with its merged row', () => {
    const pushed = row([['text', 'sent', 1]]);
    const localNow = setField(pushed, 'color', 'green', at(2), 'a');
    const answer = mergeRow(row([['page', 3, 1, 'b']]), pushed).row;
    expect(values(mergeIncoming(localNow, answer))).toEqual({ text: 'sent', color: 'green', page: 3 });
    expect(mergeIncoming(undefined, answer)).toBe(answer);
  });
});
