import { describe, expect, it } from 'vitest';
import { DEFAULT_FSRS_PARAMS } from './fsrs';
import { queueLimits, schedulingParams } from './options';

describe('scheduling options', () => {
  it.each([
    [undefined, { newPerDay: 20, maxReviews: 200 }, 0.9],
    [{ newPerDay: '50', maxReviews: 5000, desiredRetention: 0.875 }, { newPerDay: 50, maxReviews: 1000 }, 0.9],
    [{ newPerDay: null, maxReviews: '', desiredRetention: false }, { newPerDay: 20, maxReviews: 200 }, 0.9],
    [{ newPerDay: [], maxReviews: Number.NaN, desiredRetention: [0.85] }, { newPerDay: 20, maxReviews: 200 }, 0.9],
    [{ newPerDay: 0, maxReviews: 60, desiredRetention: ' 0.95 ' }, { newPerDay: 0, maxReviews: 50 }, 0.95],
  ])('turns %j into limits and a retention target', (options, limits, retention) => {
    expect(queueLimits(options)).toEqual(limits);
    expect(schedulingParams(options)).toEqual({ ...DEFAULT_FSRS_PARAMS, requestRetention: retention });
  });
});
