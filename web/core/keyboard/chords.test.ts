import { describe, expect, it } from 'vitest';
import {
  chordConflict,
  chordFromEvent,
  coerceCustomShortcuts,
  detectPlatform,
  effectiveChord,
  formatChord,
  matchesChord,
  parseChord,
  serializeChord,
  type Chord,
  type KeyPress,
  type KeyPlatform,
} from './chords';

const press = (key: string, mods: Partial<Omit<KeyPress, 'key'>> = {}): KeyPress => ({
  key,
  ctrlKey: false,
  metaKey: false,
  shiftKey: false,
  altKey: false,
  ...mods,
});

describe('parse and serialise', () => {
  it.each<[string, Chord, string]>([
    ['Mod+Shift+P', { key: 'p', mod: true, shift: true }, 'Mod+Shift+P'.replace('P', 'p')],
    ['ctrl+shift+plus', { key: '+', mod: true, shift: true }, 'Mod+Shift+plus'],
    [' Alt + Space ', { key: ' ', alt: true }, 'Alt+space'],
    ['cmd+option+K', { key: 'k', mod: true, alt: true }, 'Mod+Alt+k'],
    ['Shift+opt+Meta+ArrowLeft', { key: 'arrowleft', mod: true, shift: true, alt: true }, 'Mod+Alt+Shift+arrowleft'],
    ['CONTROL+x', { key: 'x', mod: true }, 'Mod+x'],
    ['a+b', { key: 'b' }, 'b'],
    ['?', { key: '?' }, '?'],
    ['', { key: '' }, ''],
    ['+++', { key: '' }, ''],
  ])('%j', (text, chord, serialised) => {
    expect(parseChord(text)).toEqual(chord);
    expect(serializeChord(parseChord(text))).toBe(serialised);
  });

  it('round-trips every serialised chord', () => {
    for (const text of ['Mod+Shift+plus', 'Alt+space', 'Mod+Alt+Shift+f5', 'n', 'Shift+?']) {
      expect(serializeChord(parseChord(text))).toBe(text);
    }
  });
});

describe('formatChord', () => {
  it.each<[string, KeyPlatform, string]>([
    ['Mod+Shift+P', 'mac', '⌘⇧P'],
    ['Mod+Shift+P', 'other', 'Ctrl+Shift+P'],
    ['Mod+Alt+Shift+k', 'mac', '⌘⌥⇧K'],
    ['Mod+Alt+Shift+k', 'other', 'Ctrl+Alt+Shift+K'],
    ['arrowleft', 'other', '←'],
    ['pageup', 'other', 'Pageup'],
    ['space', 'other', 'Space'],
    ['Alt+enter', 'mac', '⌥↵'],
    ['escape', 'other', 'Esc'],
    ['backspace', 'other', '⌫'],
    ['?', 'other', '?'],
    // A stored chord naming an object property shows that name, not the property.
    ['Mod+constructor', 'other', 'Ctrl+Constructor'],
    ['__proto__', 'other', '__proto__'],
  ])('%s on %s', (text, platform, shown) => {
    expect(formatChord(parseChord(text), platform)).toBe(shown);
  });
});

describe('detectPlatform', () => {
  it.each<[string, KeyPlatform]>([
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)', 'mac'],
    ['Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)', 'mac'],
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15', 'other'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64)', 'other'],
  ])('%s', (ua, platform) => expect(detectPlatform(ua)).toBe(platform));
});

describe('chords from key presses', () => {
  it.each<[string, KeyPress, KeyPlatform, Chord | undefined]>([
    ['bare shift', press('Shift', { shiftKey: true }), 'other', undefined],
    ['bare meta', press('Meta', { metaKey: true }), 'mac', undefined],
    [
      'ctrl is mod off the Mac',
      press('P', { ctrlKey: true, shiftKey: true }),
      'other',
      { key: 'p', mod: true, shift: true },
    ],
    ['meta is mod on the Mac', press('k', { metaKey: true }), 'mac', { key: 'k', mod: true }],
    ['ctrl is not mod on the Mac', press('k', { ctrlKey: true }), 'mac', { key: 'k' }],
    ['Super held on Linux gives nothing', press('n', { metaKey: true }), 'other', undefined],
  ])('%s', (_name, event, platform, chord) => {
    expect(chordFromEvent(event, platform)).toEqual(chord);
  });

  it.each<[string, KeyPress, string, KeyPlatform, boolean]>([
    ['palette with ctrl', press('P', { ctrlKey: true, shiftKey: true }), 'Mod+Shift+P', 'other', true],
    ['palette with meta on the Mac', press('p', { metaKey: true, shiftKey: true }), 'Mod+Shift+P', 'mac', true],
    ['palette without shift', press('p', { ctrlKey: true }), 'Mod+Shift+P', 'other', false],
    ['? typed with shift matches a plain chord', press('?', { shiftKey: true }), '?', 'other', true],
    ['extra ctrl does not match', press('n', { ctrlKey: true }), 'n', 'other', false],
    ['extra alt does not match', press('n', { altKey: true }), 'n', 'other', false],
    ['Super+N does not fire n on Linux', press('n', { metaKey: true }), 'n', 'other', false],
    [
      'Super+Ctrl+Shift+P does not open the palette on Linux',
      press('p', { metaKey: true, ctrlKey: true, shiftKey: true }),
      'Mod+Shift+P',
      'other',
      false,
    ],
    ['upper-case key matches', press('N', { shiftKey: true }), 'n', 'other', true],
  ])('%s', (_name, event, chord, platform, expected) => {
    expect(matchesChord(event, parseChord(chord), platform)).toBe(expected);
  });
});

describe('conflicts', () => {
  const bindings = [
    { id: 'fixed.palette', chord: parseChord('Mod+Shift+P') },
    { id: 'unbound', chord: undefined },
    { id: 'reader.nextReadingWord', chord: parseChord('n') },
  ];
  it.each<[string, string, string | undefined]>([
    ['Shift+N', 'other', 'reader.nextReadingWord'],
    ['n', 'reader.nextReadingWord', undefined],
    ['Mod+p', 'other', 'fixed.palette'],
    ['Alt+n', 'other', undefined],
    ['Mod+n', 'other', undefined],
  ])('%s for %s', (chord, id, expected) => {
    expect(chordConflict(parseChord(chord), id, bindings)).toBe(expected);
  });
});

describe('custom shortcuts', () => {
  it.each<[string, Record<string, string>, string | undefined]>([
    ['no entry keeps the default', {}, 'n'],
    ['empty string unbinds', { cmd: '' }, undefined],
    ['entry replaces the default', { cmd: 'Alt+j' }, 'Alt+j'],
    ['entry without a key unbinds', { cmd: ' + ' }, undefined],
    ['a trailing plus makes the modifier the key', { cmd: 'Shift+' }, 'shift'],
  ])('%s', (_name, custom, expected) => {
    const chord = effectiveChord('cmd', parseChord('n'), custom);
    expect(chord && serializeChord(chord)).toBe(expected);
  });

  it('a command without a default chord stays unbound', () => {
    expect(effectiveChord('cmd', undefined, {})).toBeUndefined();
  });

  it.each<[string, unknown, Record<string, string>]>([
    ['not an object', 'Mod+k', {}],
    ['an array', ['n'], {}],
    ['a class instance', new Date(0), {}],
    ['null', null, {}],
    ['mixed entries', { a: 'n', b: 3, '': 'x', c: '' }, { a: 'n', c: '' }],
  ])('coerce: %s', (_name, value, expected) => {
    expect(coerceCustomShortcuts(value)).toEqual(expected);
  });
});
