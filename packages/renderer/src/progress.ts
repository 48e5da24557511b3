// The reading progress model: each linear section weighs its size, and
// locations are 1,500 size units long.

export const LOCATION_SIZE = 1500;

export interface ProgressSection {
  size?: number;
  linear?: string;
}

export interface Progress {
  fraction: number;
  section: { current: number; total: number };
  location: { current: number; next: number; total: number };
}

export class SectionWeights {
  readonly weights: number[];
  readonly total: number;
  /** Start fraction of every section, plus 1 at the end. */
  readonly fractions: number[];

  constructor(sections: readonly ProgressSection[]) {
    this.weights = sections.map((s) =>
      s.linear !== 'no' && typeof s.size === 'number' && Number.isFinite(s.size) && s.size > 0 ? s.size : 0,
    );
    this.total = this.weights.reduce((a, b) => a + b, 0);
    const fractions = [0];
    let sum = 0;
    for (const w of this.weights) {
      sum += w;
      fractions.push(this.total > 0 ? sum / this.total : 0);
    }
    this.fractions = fractions;
  }

  /** Progress at fraction `p` into section `index`, of which `visible` is on screen. */
  progress(index: number, p: number, visible = 0): Progress {
    const weight = this.weights[index] ?? 0;
    const before = this.weights.slice(0, Math.max(0, index)).reduce((a, b) => a + b, 0);
    const consumed = before + (Number.isFinite(p) ? p : 0) * weight;
    const next = consumed + (Number.isFinite(visible) ? visible : 0) * weight;
    return {
      fraction: this.total > 0 ? consumed / this.total : 0,
      section: { current: index, total: this.weights.length },
      location: {
        current: Math.floor(consumed / LOCATION_SIZE),
        next: Math.floor(next / LOCATION_SIZE),
        total: Math.ceil(this.total / LOCATION_SIZE),
      },
    };
  }

  /** The section and the fraction within it for a fraction of the whole book. */
  locate(fraction: number): [index: number, within: number] {
    const n = this.weights.length;
    if (n === 0 || !(fraction > 0)) return [0, 0];
    if (fraction >= 1 || this.total === 0) return [n - 1, 1];
    const f = fraction + Number.EPSILON;
    let index = 0;
    for (let i = 0; i < n; i++) if ((this.fractions[i] ?? 0) <= f) index = i;
    while (index < n - 1 && this.weights[index] === 0) index++;
    const weight = this.weights[index] ?? 0;
    if (weight === 0) return [index, 0];
    const within = (f - (this.fractions[index] ?? 0)) / (weight / this.total);
    return [index, Math.min(1, Math.max(0, within))];
  }
}
