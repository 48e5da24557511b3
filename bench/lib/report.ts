// One line per figure: name, median, p95, unit, budget. Benchmarks call this
// and nothing else prints results, so `make bench` output stays uniform.

export interface Budget {
  /** "max" when smaller is better (latency), "min" when larger is (throughput). */
  kind: 'max' | 'min';
  value: number;
}

export function percentile(samples: readonly number[], p: number): number {
  if (samples.length === 0) throw new Error('percentile of no samples');
  const sorted = [...samples].sort((a, b) => a - b);
  const rank = Math.min(sorted.length - 1, Math.max(0, Math.ceil((p / 100) * sorted.length) - 1));
  return sorted[rank] as number;
}

function fmt(n: number): string {
  return Math.abs(n) >= 100 ? n.toFixed(0) : n.toFixed(2);
}

export function report(name: string, samples: readonly number[], unit: string, budget?: Budget): void {
  const median = percentile(samples, 50);
  const p95 = percentile(samples, budget?.kind === 'min' ? 5 : 95);
  let verdict = '';
  if (budget) {
    const ok = budget.kind === 'max' ? median <= budget.value : median >= budget.value;
    verdict = `budget ${budget.kind === 'max' ? '<=' : '>='} ${budget.value} ${unit} ${ok ? 'ok' : 'OVER'}`;
  }
  const tail = budget?.kind === 'min' ? 'p5' : 'p95';
  console.log(
    `${name.padEnd(36)} median ${fmt(median).padStart(8)} ${tail} ${fmt(p95).padStart(8)} ${unit.padEnd(5)} ${verdict}`,
  );
}

/** Runs `fn` `warmup` times unrecorded, then `runs` times, returning each duration in ms. */
export async function time(fn: () => Promise<unknown> | unknown, runs: number, warmup = 1): Promise<number[]> {
  for (let i = 0; i < warmup; i++) await fn();
  const out: number[] = [];
  for (let i = 0; i < runs; i++) {
    const t0 = performance.now();
    await fn();
    out.push(performance.now() - t0);
  }
  return out;
}
