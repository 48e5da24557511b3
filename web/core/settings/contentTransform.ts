// The reader's content transform as stored in the settings record: typography
// switches, the user's proofreading rules and the Chinese script conversion.
import { coerceMember, isMember, isPlainObject, toFiniteNumber } from './values';

export const PROOFREAD_SCOPES = ['selection', 'book', 'library'] as const;
export type ProofreadScope = (typeof PROOFREAD_SCOPES)[number];

export const CHINESE_CONVERT_MODES = ['off', 's2t', 't2s', 's2tw', 'tw2s', 's2hk', 'hk2s'] as const;
export type ChineseConvertMode = (typeof CHINESE_CONVERT_MODES)[number];

export const MAX_PROOFREAD_RULES = 200;
export const MAX_PROOFREAD_FIELD = 2000;

export interface ProofreadRule {
  id: string;
  pattern: string;
  replacement: string;
  isRegex: boolean;
  scope: ProofreadScope;
  enabled: boolean;
  order: number;
  wholeWord?: true;
  caseSensitive?: true;
  onlyForTTS?: true;
}

export interface ContentTransform {
  quotes: boolean;
  whitespace: boolean;
  proofread: ProofreadRule[];
  chineseConvert: ChineseConvertMode;
}

export const DEFAULT_CONTENT_TRANSFORM: ContentTransform = {
  quotes: false,
  whitespace: false,
  proofread: [],
  chineseConvert: 'off',
};

function coerceRule(entry: Record<string, unknown>, pattern: string, position: number): ProofreadRule {
  const rule: ProofreadRule = {
    id: typeof entry.id === 'string' && entry.id !== '' ? entry.id : `rule-${position}`,
    pattern: pattern.slice(0, MAX_PROOFREAD_FIELD),
    replacement: typeof entry.replacement === 'string' ? entry.replacement.slice(0, MAX_PROOFREAD_FIELD) : '',
    isRegex: entry.isRegex === true,
    scope: coerceMember(PROOFREAD_SCOPES, entry.scope, 'library'),
    enabled: entry.enabled !== false,
    order: toFiniteNumber(entry.order) ?? position,
  };
  if (entry.wholeWord === true) rule.wholeWord = true;
  if (entry.caseSensitive === true) rule.caseSensitive = true;
  if (entry.onlyForTTS === true) rule.onlyForTTS = true;
  return rule;
}

/**
 * Takes valid rules in order until `MAX_PROOFREAD_RULES` are collected, sorts
 * them by `order` and renumbers them 0, 1, 2, …
 */
export function coerceProofreadRules(value: unknown): ProofreadRule[] {
  if (!Array.isArray(value)) return [];
  const rules: ProofreadRule[] = [];
  for (let position = 0; position < value.length && rules.length < MAX_PROOFREAD_RULES; position++) {
    const entry: unknown = value[position];
    if (isPlainObject(entry) && typeof entry.pattern === 'string')
      rules.push(coerceRule(entry, entry.pattern, position));
  }
  // Array.prototype.sort is stable, so equal orders keep their input order.
  rules.sort((a, b) => a.order - b.order);
  return rules.map((rule, index) => ({ ...rule, order: index }));
}

export function resolveContentTransform(value: unknown): ContentTransform {
  if (!isPlainObject(value)) return { ...DEFAULT_CONTENT_TRANSFORM, proofread: [] };
  return {
    quotes: value.quotes === true,
    whitespace: value.whitespace === true,
    proofread: coerceProofreadRules(value.proofread),
    chineseConvert: isMember(CHINESE_CONVERT_MODES, value.chineseConvert) ? value.chineseConvert : 'off',
  };
}

/**
 * A received content transform is taken only when it is complete: both
 * switches as booleans and the rules as a list. Anything less would silently
 * reset the local switches, so it is ignored instead.
 */
export function coerceContentTransformFromSync(value: unknown): ContentTransform | undefined {
  if (!isPlainObject(value)) return undefined;
  if (typeof value.quotes !== 'boolean' || typeof value.whitespace !== 'boolean' || !Array.isArray(value.proofread)) {
    return undefined;
  }
  return {
    quotes: value.quotes,
    whitespace: value.whitespace,
    proofread: coerceProofreadRules(value.proofread),
    chineseConvert: isMember(CHINESE_CONVERT_MODES, value.chineseConvert) ? value.chineseConvert : 'off',
  };
}
