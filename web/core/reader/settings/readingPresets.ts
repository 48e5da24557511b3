// Named reading presets: a few view settings saved together and applied in
// one go, kept in a list in Web Storage.
import { resolveViewSettings } from './resolveViewSettings';
import { readStoredJson, type StringStorage, writeStoredJson } from './storedJson';
import type { ViewSettings } from './viewSettings';

export const READING_PRESETS_KEY = 'ovra.reading-presets.v1';
/** More presets than anyone keeps; a longer list is cut. */
export const MAX_READING_PRESETS = 100;
export const MAX_PRESET_NAME_CHARS = 80;

export const PRESET_FIELDS = ['fontSizePx', 'fontFamily', 'lineHeight', 'themeKey', 'justify', 'flow'] as const;
export type PresetFields = Pick<ViewSettings, (typeof PRESET_FIELDS)[number]>;

export interface ReadingPreset extends PresetFields {
  id: string;
  name: string;
}

const isRecord = (x: unknown): x is Record<string, unknown> => typeof x === 'object' && x !== null && !Array.isArray(x);

function presetFields(source: Partial<Record<keyof PresetFields, unknown>>): PresetFields {
  const resolved = resolveViewSettings(source);
  return {
    fontSizePx: resolved.fontSizePx,
    fontFamily: resolved.fontFamily,
    lineHeight: resolved.lineHeight,
    themeKey: resolved.themeKey,
    justify: resolved.justify,
    flow: resolved.flow,
  };
}

/**
 * Reads a preset list. Entries need a text id, a text name and a numeric
 * font size; their fields are checked like view settings.
 */
export function resolveReadingPresets(raw: unknown): ReadingPreset[] {
  if (!Array.isArray(raw)) return [];
  const presets: ReadingPreset[] = [];
  const seen = new Set<string>();
  for (const entry of raw) {
    if (presets.length >= MAX_READING_PRESETS) break;
    if (!isRecord(entry)) continue;
    const { id, name, fontSizePx } = entry;
    if (typeof id !== 'string' || id === '' || seen.has(id)) continue;
    if (typeof name !== 'string' || typeof fontSizePx !== 'number' || !Number.isFinite(fontSizePx)) continue;
    seen.add(id);
    presets.push({ id, name: name.slice(0, MAX_PRESET_NAME_CHARS), ...presetFields(entry) });
  }
  return presets;
}

export function loadPresets(storage: StringStorage | undefined): ReadingPreset[] {
  return resolveReadingPresets(readStoredJson(storage, READING_PRESETS_KEY));
}

function newPresetId(): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return `p${Date.now()}${Math.floor(Math.random() * 1_000_000)}`;
}

/**
 * Appends a preset holding the given settings' preset fields and returns the
 * new list; a blank name saves nothing and returns the list as it was.
 */
export function createPreset(
  storage: StringStorage | undefined,
  name: string,
  fields: Readonly<PresetFields>,
): ReadingPreset[] {
  const presets = loadPresets(storage);
  const trimmed = name.trim();
  if (trimmed === '' || presets.length >= MAX_READING_PRESETS) return presets;
  const next = [
    ...presets,
    { id: newPresetId(), name: trimmed.slice(0, MAX_PRESET_NAME_CHARS), ...presetFields(fields) },
  ];
  writeStoredJson(storage, READING_PRESETS_KEY, next);
  return next;
}

export function deletePreset(storage: StringStorage | undefined, id: string): ReadingPreset[] {
  const next = loadPresets(storage).filter((preset) => preset.id !== id);
  writeStoredJson(storage, READING_PRESETS_KEY, next);
  return next;
}

/** Replaces the whole list, as a restored backup does; the list is checked first. */
export function replaceAllPresets(storage: StringStorage | undefined, list: unknown): ReadingPreset[] {
  const next = resolveReadingPresets(list);
  writeStoredJson(storage, READING_PRESETS_KEY, next);
  return next;
}

/** The settings with a preset's six fields applied. */
export function applyPreset(settings: Readonly<ViewSettings>, preset: Readonly<PresetFields>): ViewSettings {
  return resolveViewSettings({ ...settings, ...presetFields(preset), flowChosen: true });
}
