// Feature modules decide which destinations, commands and tabs the interface
// offers. Every list of module ids is kept in the canonical order below.

export const ALL_MODULES = [
  'reading',
  'language-learning',
  'podcasts',
  'audiobooks',
  'manga',
  'news',
  'study-texts',
  'study',
  'academic',
  'social',
  'sources',
  'handwriting',
  'rsvp',
  'a11y',
  'companion',
  'ambient',
] as const;

export type ModuleId = (typeof ALL_MODULES)[number];

export const ALWAYS_ON_MODULES: readonly ModuleId[] = ['reading'];

export const WORKSPACE_PROFILES = [
  'reader',
  'language-learner',
  'manga-reader',
  'news-reader',
  'scripture-study',
  'student',
  'researcher',
  'listener',
  'social',
  'custom',
] as const;

export type WorkspaceProfile = (typeof WORKSPACE_PROFILES)[number];

export const PROFILE_EXTRA_MODULES: Record<WorkspaceProfile, readonly ModuleId[]> = {
  reader: [],
  'language-learner': ['language-learning'],
  'manga-reader': ['manga'],
  'news-reader': ['news'],
  'scripture-study': ['study-texts'],
  student: ['study'],
  researcher: ['academic'],
  listener: ['audiobooks', 'podcasts'],
  social: ['social'],
  custom: [],
};

export interface ModuleSettings {
  // Kept as a plain string: a profile name written by a newer version is
  // shown as custom but not rewritten.
  workspaceProfile: string;
  enabledModules: string[];
}

export const DEFAULT_MODULE_SETTINGS: ModuleSettings = {
  workspaceProfile: 'custom',
  enabledModules: [
    'reading',
    'language-learning',
    'podcasts',
    'audiobooks',
    'manga',
    'news',
    'study',
    'academic',
    'social',
    'sources',
    'rsvp',
  ],
};

const MODULE_ORDER = new Map<string, number>(ALL_MODULES.map((id, i) => [id, i]));

export function isModuleId(value: unknown): value is ModuleId {
  return typeof value === 'string' && MODULE_ORDER.has(value);
}

export function isWorkspaceProfile(value: unknown): value is WorkspaceProfile {
  return typeof value === 'string' && (WORKSPACE_PROFILES as readonly string[]).includes(value);
}

// The profile a stored name stands for: one this version does not know
// (written by a newer one, or damaged) counts as custom.
export function resolveWorkspaceProfile(value: unknown): WorkspaceProfile {
  return isWorkspaceProfile(value) ? value : 'custom';
}

// Always-on modules first, unknown ids dropped, duplicates collapsed, sorted
// by canonical position.
export function normalizeModuleList(ids: readonly unknown[]): ModuleId[] {
  const set = new Set<ModuleId>(ALWAYS_ON_MODULES);
  for (const id of ids) if (isModuleId(id)) set.add(id);
  return [...set].sort((a, b) => (MODULE_ORDER.get(a) ?? 0) - (MODULE_ORDER.get(b) ?? 0));
}

export function resolveEnabledModules(settings: ModuleSettings): ModuleId[] {
  return normalizeModuleList(Array.isArray(settings.enabledModules) ? settings.enabledModules : []);
}

export function isModuleEnabled(settings: ModuleSettings, module: string): boolean {
  if ((ALWAYS_ON_MODULES as readonly string[]).includes(module)) return true;
  return (resolveEnabledModules(settings) as string[]).includes(module);
}

export function filterByModule<T extends { module: string }>(items: readonly T[], settings: ModuleSettings): T[] {
  const enabled = new Set<string>(resolveEnabledModules(settings));
  return items.filter((item) => enabled.has(item.module));
}

export function modulesForProfile(profile: WorkspaceProfile): ModuleId[] {
  if (profile === 'custom') return ['reading'];
  return normalizeModuleList([...ALWAYS_ON_MODULES, ...PROFILE_EXTRA_MODULES[profile]]);
}

export function applyWorkspaceProfile(profile: WorkspaceProfile): ModuleSettings {
  return { workspaceProfile: profile, enabledModules: modulesForProfile(profile) };
}

// Profiles in the order in which a module list is recognised as one.
const INFERABLE_PROFILES: readonly WorkspaceProfile[] = WORKSPACE_PROFILES.filter((p) => p !== 'custom');

export function inferWorkspaceProfile(modules: readonly ModuleId[]): WorkspaceProfile {
  const joined = modules.join(',');
  return INFERABLE_PROFILES.find((p) => modulesForProfile(p).join(',') === joined) ?? 'custom';
}

export function setModuleEnabled(settings: ModuleSettings, module: string, on: boolean): ModuleSettings {
  const current = resolveEnabledModules(settings);
  const next = normalizeModuleList(on ? [...current, module] : current.filter((id) => id !== module));
  return { workspaceProfile: inferWorkspaceProfile(next), enabledModules: next };
}

// A module settings value read from storage or received from another device.
export function coerceModuleSettings(value: unknown): ModuleSettings {
  if (!value || typeof value !== 'object' || Array.isArray(value)) {
    return { ...DEFAULT_MODULE_SETTINGS, enabledModules: [...DEFAULT_MODULE_SETTINGS.enabledModules] };
  }
  const record = value as Record<string, unknown>;
  return {
    workspaceProfile: typeof record.workspaceProfile === 'string' ? record.workspaceProfile : 'custom',
    enabledModules: Array.isArray(record.enabledModules)
      ? record.enabledModules.filter((id): id is string => typeof id === 'string')
      : [...DEFAULT_MODULE_SETTINGS.enabledModules],
  };
}

// The older Web Storage entry that held the module switches before they
// moved into the settings record. Anything but a JSON object with an
// `enabledModules` array counts as absent.
export function parseLegacyModuleEntry(raw: string | null): ModuleSettings | null {
  if (raw === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(raw);
  } catch {
    return null;
  }
  if (!value || typeof value !== 'object' || Array.isArray(value)) return null;
  const record = value as Record<string, unknown>;
  if (!Array.isArray(record.enabledModules)) return null;
  return {
    workspaceProfile: typeof record.workspaceProfile === 'string' ? record.workspaceProfile : 'custom',
    enabledModules: record.enabledModules.filter((id): id is string => typeof id === 'string'),
  };
}
