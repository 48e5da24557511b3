// The system settings record: every user preference in one record, its
// defaults in field order, and the fields that stay on this device.
import { DEFAULT_MODULE_SETTINGS, type ModuleSettings } from '../modules/modules';
import { DEFAULT_CONTENT_TRANSFORM, type ContentTransform } from './contentTransform';
import type { LearningLanguage } from './learningLanguages';
import {
  DEFAULT_HOME_SETTINGS,
  DEFAULT_LIBRARY_VIEW_SETTINGS,
  type HomeSettings,
  type LibraryViewSettings,
} from './libraryView';
import { DEFAULT_READING_STATS_SETTINGS, type ReadingStatsSettings } from './readingStats';
import { DEFAULT_RSVP_SETTINGS, type RsvpSettings } from './rsvp';
import { DEFAULT_SCHEDULING, SRS_CARD_TYPES, type SchedulingChoice, type SrsCardType } from './srs';
import { DEFAULT_TRANSLATION_HUB, type TranslationHubSettings } from './translationHub';
import { DEFAULT_TTS_CONFIG, type TtsConfig } from './tts';

/** Bump with a migration step when the stored shape changes. */
export const SETTINGS_SCHEMA_VERSION = 1;

export const ANNOTATION_QUICK_ACTIONS = ['dictionary', 'translate', 'highlight', 'note', 'search'] as const;
export type AnnotationQuickAction = (typeof ANNOTATION_QUICK_ACTIONS)[number];

export const RATING_SHARE_CONSENTS = ['unset', 'granted', 'denied'] as const;
export type RatingShareConsent = (typeof RATING_SHARE_CONSENTS)[number];

export const LIBRARY_SEARCH_SORTS = ['relevance', 'reading'] as const;
export type LibrarySearchSort = (typeof LIBRARY_SEARCH_SORTS)[number];

export interface SystemSettings {
  schemaVersion: number;
  modules: ModuleSettings;
  keepLogin: boolean;
  autoUpload: boolean;
  openLastBooks: boolean;
  autoImportBooksOnOpen: boolean;
  autoCheckUpdates: boolean;
  screenWakeLock: boolean;
  openBookInNewWindow: boolean;
  telemetryEnabled: boolean;
  annotationQuickAction: AnnotationQuickAction;
  ratingShareConsent: RatingShareConsent;
  /** Sync group id → whether that group takes part in sync. */
  syncCategories: Record<string, boolean>;
  /** Command id → serialised key chord. */
  customShortcuts: Record<string, string>;
  contentTransform: ContentTransform;
  examplesEnabled: boolean;
  passiveCapture: boolean;
  srsCardTypes: SrsCardType[];
  srsScheduling: SchedulingChoice;
  learningLanguages: LearningLanguage[];
  /** Interface language; the empty string follows the system. */
  locale: string;
  tts: TtsConfig;
  translationHub: TranslationHubSettings;
  readingStats: ReadingStatsSettings;
  rsvp: RsvpSettings;
  libraryView: LibraryViewSettings;
  home: HomeSettings;
  librarySearchSort: LibrarySearchSort;
  autoMatchMetadata: boolean;
  /** Book hashes open when the app last closed. */
  lastOpenBooks: string[];
}

export type SettingsField = keyof SystemSettings;

export const SETTINGS_BASE: Readonly<SystemSettings> = {
  schemaVersion: SETTINGS_SCHEMA_VERSION,
  modules: DEFAULT_MODULE_SETTINGS,
  keepLogin: true,
  autoUpload: true,
  openLastBooks: true,
  autoImportBooksOnOpen: false,
  autoCheckUpdates: true,
  screenWakeLock: false,
  openBookInNewWindow: false,
  telemetryEnabled: false,
  annotationQuickAction: 'dictionary',
  ratingShareConsent: 'unset',
  syncCategories: {},
  customShortcuts: {},
  contentTransform: DEFAULT_CONTENT_TRANSFORM,
  examplesEnabled: true,
  passiveCapture: false,
  srsCardTypes: [...SRS_CARD_TYPES],
  srsScheduling: DEFAULT_SCHEDULING,
  learningLanguages: [],
  locale: '',
  tts: DEFAULT_TTS_CONFIG,
  translationHub: DEFAULT_TRANSLATION_HUB,
  readingStats: DEFAULT_READING_STATS_SETTINGS,
  rsvp: DEFAULT_RSVP_SETTINGS,
  libraryView: DEFAULT_LIBRARY_VIEW_SETTINGS,
  home: DEFAULT_HOME_SETTINGS,
  librarySearchSort: 'relevance',
  autoMatchMetadata: true,
  lastOpenBooks: [],
};

export const SETTINGS_FIELDS = Object.keys(SETTINGS_BASE) as SettingsField[];

/** Fields that never leave this device. */
export const SETTINGS_SYNC_BLACKLIST: ReadonlySet<SettingsField> = new Set<SettingsField>([
  'schemaVersion',
  'lastOpenBooks',
]);

export type SyncableSettings = Omit<SystemSettings, 'schemaVersion' | 'lastOpenBooks'>;

/** A fresh deep copy of the defaults, safe to change. */
export function copySettingsBase(): SystemSettings {
  return structuredClone(SETTINGS_BASE);
}
