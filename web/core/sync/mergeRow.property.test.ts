import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { formatHLC, HLCClock } from './hlc';
import { mergeIncoming, mergeRow } from './mergeRow';
import { emptyRow, reincarnate, type SyncRow, setField, tombstone } from './row';

const DEVICES = ['a', 'b', 'c'] as const;
const FIELDS = ['text', 'color', 'page'] as const;
const T0 = 1_700_000_000_000;
const merge = (x: SyncRow, y: SyncRow) => mergeRow(x, y).row;

/**
 * One device's change as it travels: its generation, some field writes and
 * maybe a tombstone. Times come from the change's index, so no two changes
 * share a time, as on real devices.
 */
const changeArb = fc.record({
  device: fc.constantFrom(...DEVICES),
  generation: fc.integer({ min: 0, max: 2 }),
  writes: fc.array(fc.record({ field: fc.constantFrom(...FIELDS), value: fc.jsonValue({ maxDepth: 1 }) }), {
    maxLength: 3,
  }),
  tombstoneAfter: fc.option(fc.integer({ min: 0, max: 3 }), { nil: undefined }),
});

type Change = typeof changeArb extends fc.Arbitrary<infer T> ? T : never;

function toRow(change: Change, index: number): SyncRow {
  let tick = 0;
  const time = () => formatHLC(T0 + index * 10 + tick++, 0, change.device);
  let row = emptyRow('note', 'n1', formatHLC(T0, 0, change.device));
  for (let g = 0; g < change.generation; g++) row = reincarnate(row, time());
  change.writes.forEach(({ field, value }, i) => {
    if (change.tombstoneAfter === i) row = tombstone(row, time());
    row = setField(row, field, value, time(), change.device);
  });
  if (change.tombstoneAfter !== undefined && change.tombstoneAfter >= change.writes.length)
    row = tombstone(row, time());
  return row;
}

/** A change set, and for each replica an order (with repeats) in which it receives the changes. */
const deliveriesArb = fc.array(changeArb, { minLength: 1, maxLength: 8 }).chain((changes) => {
  const rows = changes.map(toRow);
  const order = fc
    .tuple(fc.shuffledSubarray(rows, { minLength: rows.length }), fc.array(fc.constantFrom(...rows), { maxLength: 3 }))
    .map(([all, repeats]) => [...all, ...repeats]);
  return fc.tuple(fc.constant(rows), order, order, order);
});

describe('row merge convergence', () => {
  it('is commutative, associative and idempotent', () => {
    fc.assert(
      fc.property(deliveriesArb, ([rows]) => {
        const [x, y = x, z = y] = rows as [SyncRow, ...SyncRow[]];
        expect(merge(x, y)).toEqual(merge(y, x));
        expect(merge(merge(x, y), z)).toEqual(merge(x, merge(y, z)));
        const m = merge(x, y);
        expect(merge(m, m)).toEqual(m);
      }),
    );
  });

  it('ends with one row on three replicas that receive the same changes in any order, repeats included', () => {
    fc.assert(
      fc.property(deliveriesArb, ([rows, ...orders]) => {
        const finals = orders.map((order) => order.reduce(merge));
        expect(finals[1]).toEqual(finals[0]);
        expect(finals[2]).toEqual(finals[0]);
        // The newest generation replaces every older one.
        const top = Math.max(...rows.map((r) => r.reincarnation));
        expect(finals[0]?.reincarnation).toBe(top);
      }),
    );
  });

  it('ends with one row when devices with skewed clocks write, delete, reincarnate and sync in any interleaving', () => {
    const stepArb = fc.oneof(
      fc.record({
        op: fc.constant('write' as const),
        at: fc.nat(2),
        field: fc.constantFrom(...FIELDS),
        value: fc.integer(),
      }),
      fc.record({ op: fc.constantFrom('delete' as const, 'reincarnate' as const), at: fc.nat(2) }),
      fc.record({ op: fc.constant('sync' as const), from: fc.nat(2), to: fc.nat(2) }),
      fc.record({ op: fc.constant('tick' as const), ms: fc.integer({ min: 0, max: 5 }) }),
    );
    fc.assert(
      fc.property(
        fc.tuple(fc.nat(20), fc.nat(20), fc.nat(20)),
        fc.array(stepArb, { maxLength: 30 }),
        (skews, steps) => {
          let physical = T0;
          const replicas = DEVICES.map((device, i) => {
            const clock = new HLCClock(device, () => physical + (skews[i] ?? 0));
            return { device, clock, row: emptyRow('note', 'n1', clock.now()) };
          });
          const receive = (to: (typeof replicas)[number], from: (typeof replicas)[number]) => {
            to.row = mergeIncoming(to.row, from.row);
            to.clock.receive(from.row.updatedAt);
          };
          for (const step of steps) {
            if (step.op === 'tick') physical += step.ms;
            else if (step.op === 'sync') {
              const [to, from] = [replicas[step.to], replicas[step.from]];
              if (to && from) receive(to, from);
            } else {
              const r = replicas[step.at];
              if (!r) continue;
              if (step.op === 'write') r.row = setField(r.row, step.field, step.value, r.clock.now(), r.device);
              else if (step.op === 'delete') r.row = tombstone(r.row, r.clock.now());
              else r.row = reincarnate(r.row, r.clock.now());
            }
          }
          for (let round = 0; round < 2; round++) {
            for (const to of replicas) for (const from of replicas) receive(to, from);
          }
          expect(replicas[1]?.row).toEqual(replicas[0]?.row);
          expect(replicas[2]?.row).toEqual(replicas[0]?.row);
        },
      ),
    );
  });
});
