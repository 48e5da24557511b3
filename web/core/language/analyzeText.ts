// A text's words with their dictionary-form candidates, under the language
// the text is analysed in.

import { lemmaCandidates } from './lemmaCandidates';
import { engineLanguage } from './normalizeLangCode';
import { type WordToken, segmentWords } from './segment';

/**
 * Stored in every record derived from segmentation; a record with another
 * value is recomputed. 2: word keys and lemma candidates drop soft hyphens,
 * zero-width spaces, word joiners and U+FEFF, and are composed (NFC).
 */
export const LANGUAGE_ENGINE_VERSION = 2;

export interface AnalyzedToken extends WordToken {
  candidates: string[];
}

export interface TextAnalysis {
  lang: string;
  tokens: AnalyzedToken[];
}

export interface AnalyzeOptions {
  /** A replacement for the platform segmenter, with the same contract as `segmentWords`. */
  segment?: (text: string, lang: string) => WordToken[];
}

export function analyzeText(text: string, lang: string | null | undefined, options: AnalyzeOptions = {}): TextAnalysis {
  const engineLang = engineLanguage(lang);
  const segment = options.segment ?? segmentWords;
  const tokens = segment(text, engineLang).map((token) => ({
    start: token.start,
    end: token.end,
    surface: token.surface,
    candidates: lemmaCandidates(token.surface, engineLang),
  }));
  return { lang: engineLang, tokens };
}
