// The interface names of modules and workspace profiles.
import type { MessageKey } from '../../i18n/messageKey';
import type { ModuleId, WorkspaceProfile } from './modules';

export const MODULE_LABEL_KEYS: Record<ModuleId, MessageKey> = {
  reading: 'module.reading',
  'language-learning': 'module.language-learning',
  podcasts: 'module.podcasts',
  audiobooks: 'module.audiobooks',
  manga: 'module.manga',
  news: 'module.news',
  'study-texts': 'module.study-texts',
  study: 'module.study',
  academic: 'module.academic',
  social: 'module.social',
  sources: 'module.sources',
  handwriting: 'module.handwriting',
  rsvp: 'module.rsvp',
  a11y: 'module.a11y',
  companion: 'module.companion',
  ambient: 'module.ambient',
};

export const PROFILE_LABEL_KEYS: Record<WorkspaceProfile, MessageKey> = {
  reader: 'profile.reader',
  'language-learner': 'profile.language-learner',
  'manga-reader': 'profile.manga-reader',
  'news-reader': 'profile.news-reader',
  'scripture-study': 'profile.scripture-study',
  student: 'profile.student',
  researcher: 'profile.researcher',
  listener: 'profile.listener',
  social: 'profile.social',
  custom: 'profile.custom',
};
