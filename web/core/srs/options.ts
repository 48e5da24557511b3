// The user's scheduling choice turned into what the engines and the queue take.
import { normalizeScheduling } from '../settings';
import { DEFAULT_FSRS_PARAMS, type FsrsParams } from './fsrs';
import type { QueueLimits } from './queue';

export function queueLimits(options: unknown): QueueLimits {
  const { newPerDay, maxReviews } = normalizeScheduling(options);
  return { newPerDay, maxReviews };
}

/** Parameters for the default engine; the alternative engine has no retention target. */
export function schedulingParams(options: unknown): FsrsParams {
  return { ...DEFAULT_FSRS_PARAMS, requestRetention: normalizeScheduling(options).desiredRetention };
}
