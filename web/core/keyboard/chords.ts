// Keyboard chords: parsing and serialising the stored form, display text,
// building a chord from a key press, matching and conflicts.

export interface Chord {
  key: string;
  mod?: boolean;
  shift?: boolean;
  alt?: boolean;
}

export type KeyPlatform = 'mac' | 'other';

// The subset of a keyboard event that chord logic reads.
export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}

export function detectPlatform(userAgent: string): KeyPlatform {
  return /\bMac|iPhone|iPad|iPod\b/i.test(userAgent) ? 'mac' : 'other';
}

export function normalizeKey(key: string): string {
  return key.toLowerCase();
}

const MOD_TOKENS = new Set(['mod', 'cmd', 'meta', 'ctrl', 'control']);
const ALT_TOKENS = new Set(['alt', 'option', 'opt']);

function parseKeyToken(token: string): string {
  const lower = token.toLowerCase();
  if (lower === 'plus') return '+';
  if (lower === 'space') return ' ';
  return lower;
}

export function parseChord(text: string): Chord {
  const tokens = text
    .split('+')
    .map((t) => t.trim())
    .filter((t) => t.length > 0);
  const chord: Chord = { key: '' };
  tokens.forEach((token, i) => {
    if (i === tokens.length - 1) {
      chord.key = parseKeyToken(token);
      return;
    }
    const lower = token.toLowerCase();
    if (MOD_TOKENS.has(lower)) chord.mod = true;
    else if (lower === 'shift') chord.shift = true;
    else if (ALT_TOKENS.has(lower)) chord.alt = true;
    else chord.key = parseKeyToken(token);
  });
  return chord;
}

export function serializeChord(chord: Chord): string {
  if (!chord.key) return '';
  const parts: string[] = [];
  if (chord.mod) parts.push('Mod');
  if (chord.alt) parts.push('Alt');
  if (chord.shift) parts.push('Shift');
  parts.push(chord.key === '+' ? 'plus' : chord.key === ' ' ? 'space' : chord.key);
  return parts.join('+');
}

const KEY_LABELS: Record<string, string> = {
  arrowleft: '←',
  arrowright: '→',
  arrowup: '↑',
  arrowdown: '↓',
  enter: '↵',
  escape: 'Esc',
  backspace: '⌫',
  ' ': 'Space',
  space: 'Space',
};

function displayKey(key: string): string {
  // Stored chords are untrusted: a key such as "constructor" must not reach Object's members.
  if (Object.hasOwn(KEY_LABELS, key)) return KEY_LABELS[key] ?? key;
  if ([...key].length === 1) return key.toUpperCase();
  return key.charAt(0).toUpperCase() + key.slice(1);
}

export function formatChord(chord: Chord, platform: KeyPlatform): string {
  const key = displayKey(chord.key);
  if (platform === 'mac') {
    return `${chord.mod ? '⌘' : ''}${chord.alt ? '⌥' : ''}${chord.shift ? '⇧' : ''}${key}`;
  }
  const parts: string[] = [];
  if (chord.mod) parts.push('Ctrl');
  if (chord.alt) parts.push('Alt');
  if (chord.shift) parts.push('Shift');
  parts.push(key);
  return parts.join('+');
}

const MODIFIER_KEYS = new Set(['shift', 'control', 'alt', 'meta']);

export function isBareModifier(key: string): boolean {
  return MODIFIER_KEYS.has(key.toLowerCase());
}

function commandModifier(press: KeyPress, platform: KeyPlatform): boolean {
  return platform === 'mac' ? press.metaKey : press.ctrlKey;
}

// Off the Mac the Super/Meta key is never part of a chord, and the desktop
// reserves its combinations: a press with it held is no chord at all.
function holdsForeignMeta(press: KeyPress, platform: KeyPlatform): boolean {
  return platform !== 'mac' && press.metaKey;
}

export function chordFromEvent(press: KeyPress, platform: KeyPlatform): Chord | undefined {
  if (isBareModifier(press.key) || holdsForeignMeta(press, platform)) return undefined;
  const chord: Chord = { key: normalizeKey(press.key) };
  if (commandModifier(press, platform)) chord.mod = true;
  if (press.shiftKey) chord.shift = true;
  if (press.altKey) chord.alt = true;
  return chord;
}

// A chord without Shift matches with or without it, so "?" (typed with
// Shift on many layouts) still matches its press.
export function matchesChord(press: KeyPress, chord: Chord, platform: KeyPlatform): boolean {
  if (holdsForeignMeta(press, platform)) return false;
  if (commandModifier(press, platform) !== !!chord.mod) return false;
  if (press.altKey !== !!chord.alt) return false;
  if (normalizeKey(press.key) !== normalizeKey(chord.key)) return false;
  return !chord.shift || press.shiftKey;
}

export function chordsEqual(a: Chord, b: Chord): boolean {
  return a.key === b.key && !!a.mod === !!b.mod && !!a.shift === !!b.shift && !!a.alt === !!b.alt;
}

// Shift is not compared: a Shift chord and its plain form are one binding.
export function chordsConflict(a: Chord, b: Chord): boolean {
  return a.key === b.key && !!a.mod === !!b.mod && !!a.alt === !!b.alt;
}

export interface Binding {
  id: string;
  chord: Chord | undefined;
}

export function chordConflict(chord: Chord, commandId: string, bindings: readonly Binding[]): string | undefined {
  return bindings.find((b) => b.id !== commandId && b.chord !== undefined && chordsConflict(b.chord, chord))?.id;
}

export type CustomShortcuts = Record<string, string>;

export function coerceCustomShortcuts(value: unknown): CustomShortcuts {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return {};
  const proto = Object.getPrototypeOf(value);
  if (proto !== Object.prototype && proto !== null) return {};
  const result: CustomShortcuts = {};
  for (const [id, chord] of Object.entries(value)) {
    if (id.length > 0 && typeof chord === 'string') result[id] = chord;
  }
  return result;
}

export function effectiveChord(
  commandId: string,
  defaultChord: Chord | undefined,
  custom: CustomShortcuts,
): Chord | undefined {
  if (!Object.hasOwn(custom, commandId)) return defaultChord;
  const stored = custom[commandId] ?? '';
  if (stored === '') return undefined;
  const parsed = parseChord(stored);
  return parsed.key ? parsed : undefined;
}
