import type { BuildSettings } from '../web/core/buildSettings';

export declare const DEFAULT_BUILD_SETTINGS: BuildSettings;
export declare function resolveBuildSettings(env?: Record<string, string | undefined>): BuildSettings;
