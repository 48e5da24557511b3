// Translation settings as stored in the settings record.
import { AUTO_LANG, normalizeLangCode } from '../language';
import { coerceBoolean, coerceMember, isMember, isPlainObject, toFiniteNumber } from './values';

export const TRANSLATION_PROVIDERS = ['google-free', 'azure-free', 'google-byok', 'deepl', 'cn'] as const;
export type TranslationProvider = (typeof TRANSLATION_PROVIDERS)[number];

export const TRANSLATION_DISPLAY_MODES = ['replace', 'bilingual', 'hover'] as const;
export type TranslationDisplayMode = (typeof TRANSLATION_DISPLAY_MODES)[number];

export const PDF_TRANSLATION_DISPLAYS = ['overlay', 'panel'] as const;
export type PdfTranslationDisplay = (typeof PDF_TRANSLATION_DISPLAYS)[number];

export const PROPER_NOUN_POLICIES = ['translate-with-original', 'keep-original', 'literal'] as const;
export type ProperNounPolicy = (typeof PROPER_NOUN_POLICIES)[number];

/** A marker the translation pipeline uses inside texts; a glossary term may not contain it. */
export const GLOSSARY_RESERVED_MARKER = 'ZQZ';
export const MAX_GLOSSARY_ENTRIES = 1000;

export interface GlossaryEntry {
  source: string;
  policy?: ProperNounPolicy;
  translation?: string;
  transliteration?: string;
  caseSensitive?: boolean;
}

export interface DockPosition {
  x: number;
  y: number;
}

export interface TranslationHubSettings {
  enabled: boolean;
  provider: TranslationProvider;
  targetLang: string;
  source: string;
  showSource: boolean;
  pageTranslation: boolean;
  displayMode: TranslationDisplayMode;
  pdfDisplay: PdfTranslationDisplay;
  properNounPolicy: ProperNounPolicy;
  glossary: GlossaryEntry[];
  properNounLlm: boolean;
  privacyMode: boolean;
  dock: DockPosition | null;
}

export const DEFAULT_TRANSLATION_HUB: TranslationHubSettings = {
  enabled: true,
  provider: 'google-free',
  targetLang: '',
  source: AUTO_LANG,
  showSource: true,
  pageTranslation: false,
  displayMode: 'bilingual',
  pdfDisplay: 'overlay',
  properNounPolicy: 'translate-with-original',
  glossary: [],
  properNounLlm: false,
  privacyMode: false,
  dock: null,
};

function coerceGlossaryEntry(value: unknown): GlossaryEntry | undefined {
  if (!isPlainObject(value)) return undefined;
  const { source } = value;
  if (typeof source !== 'string' || source.trim() === '' || source.includes(GLOSSARY_RESERVED_MARKER)) return undefined;
  const entry: GlossaryEntry = { source };
  if (isMember(PROPER_NOUN_POLICIES, value.policy)) entry.policy = value.policy;
  if (typeof value.translation === 'string' && value.translation !== '') entry.translation = value.translation;
  if (typeof value.transliteration === 'string' && value.transliteration !== '') {
    entry.transliteration = value.transliteration;
  }
  if (typeof value.caseSensitive === 'boolean') entry.caseSensitive = value.caseSensitive;
  return entry;
}

export function coerceGlossary(value: unknown): GlossaryEntry[] {
  if (!Array.isArray(value)) return [];
  const entries: GlossaryEntry[] = [];
  for (const item of value) {
    if (entries.length >= MAX_GLOSSARY_ENTRIES) break;
    const entry = coerceGlossaryEntry(item);
    if (entry) entries.push(entry);
  }
  return entries;
}

function coerceDock(value: unknown): DockPosition | null {
  if (!isPlainObject(value)) return null;
  const x = toFiniteNumber(value.x);
  const y = toFiniteNumber(value.y);
  return x === undefined || y === undefined ? null : { x, y };
}

function coerceSourceLang(value: unknown): string {
  if (typeof value !== 'string') return AUTO_LANG;
  return normalizeLangCode(value) || AUTO_LANG;
}

export function resolveTranslationHub(value: unknown): TranslationHubSettings {
  if (!isPlainObject(value)) return { ...DEFAULT_TRANSLATION_HUB, glossary: [] };
  const d = DEFAULT_TRANSLATION_HUB;
  return {
    enabled: coerceBoolean(value.enabled, d.enabled),
    provider: coerceMember(TRANSLATION_PROVIDERS, value.provider, d.provider),
    targetLang: typeof value.targetLang === 'string' ? normalizeLangCode(value.targetLang) : d.targetLang,
    source: coerceSourceLang(value.source),
    showSource: coerceBoolean(value.showSource, d.showSource),
    pageTranslation: coerceBoolean(value.pageTranslation, d.pageTranslation),
    displayMode: coerceMember(TRANSLATION_DISPLAY_MODES, value.displayMode, d.displayMode),
    pdfDisplay: coerceMember(PDF_TRANSLATION_DISPLAYS, value.pdfDisplay, d.pdfDisplay),
    properNounPolicy: coerceMember(PROPER_NOUN_POLICIES, value.properNounPolicy, d.properNounPolicy),
    glossary: coerceGlossary(value.glossary),
    properNounLlm: coerceBoolean(value.properNounLlm, d.properNounLlm),
    privacyMode: coerceBoolean(value.privacyMode, d.privacyMode),
    dock: coerceDock(value.dock),
  };
}
