// Rapid serial visual presentation (one word at a time) settings.
import { clamp, coerceBoolean, coerceMember, isPlainObject, toFiniteNumber } from './values';

export const RSVP_WPM_DEFAULT = 300;
export const RSVP_WPM_STEP = 50;
export const RSVP_WPM_MIN = 100;
export const RSVP_WPM_MAX = 1000;
export const RSVP_FONT_STEPS = 10;
export const RSVP_ORP_COLORS = ['red', 'orange', 'green', 'blue', 'violet', 'magenta'] as const;
export type RsvpOrpColor = (typeof RSVP_ORP_COLORS)[number];

export interface RsvpSettings {
  defaultWpm: number;
  orpColor: RsvpOrpColor;
  fontStep: number;
  cjkPerChar: boolean;
  punctuationPause: boolean;
  lengthScaling: boolean;
}

export const DEFAULT_RSVP_SETTINGS: RsvpSettings = {
  defaultWpm: RSVP_WPM_DEFAULT,
  orpColor: 'red',
  fontStep: 5,
  cjkPerChar: true,
  punctuationPause: true,
  lengthScaling: true,
};

/** A speed rounded to the step and clamped to the range; a non-number gives the default. */
export function normalizeRsvpWpm(value: unknown): number {
  const wpm = toFiniteNumber(value);
  if (wpm === undefined) return RSVP_WPM_DEFAULT;
  return clamp(Math.round(wpm / RSVP_WPM_STEP) * RSVP_WPM_STEP, RSVP_WPM_MIN, RSVP_WPM_MAX);
}

export function resolveRsvpSettings(value: unknown): RsvpSettings {
  if (!isPlainObject(value)) return { ...DEFAULT_RSVP_SETTINGS };
  const fontStep = toFiniteNumber(value.fontStep);
  const d = DEFAULT_RSVP_SETTINGS;
  return {
    defaultWpm: normalizeRsvpWpm(value.defaultWpm),
    orpColor: coerceMember(RSVP_ORP_COLORS, value.orpColor, d.orpColor),
    fontStep: fontStep === undefined ? d.fontStep : clamp(Math.trunc(fontStep), 1, RSVP_FONT_STEPS),
    cjkPerChar: coerceBoolean(value.cjkPerChar, d.cjkPerChar),
    punctuationPause: coerceBoolean(value.punctuationPause, d.punctuationPause),
    lengthScaling: coerceBoolean(value.lengthScaling, d.lengthScaling),
  };
}
