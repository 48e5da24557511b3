import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

// The layers of the web app and what each may import. A feature is reached
// only through its index, and the app's entry, which runs before the rest of
// the app has loaded, also through a feature's small startup module; the
// shared ui folder, core and i18n know no feature. Tests may look inside what
// they test, so only sources count.

const webRoot = fileURLToPath(new URL('.', import.meta.url));

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return ['out', 'node_modules', 'public'].includes(entry.name) ? [] : sourceFiles(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

const IMPORT = /\b(?:import|export)\b[^'"]*?\bfrom\s+'(\.[^']+)'|\bimport\(\s*'(\.[^']+)'\s*\)/g;

const ENTRY = join('app', 'main.tsx');

// Where a path sits: ['features', 'frame', 'screens', ...] relative to web/.
function place(path: string): string[] {
  return relative(webRoot, path).split(sep);
}

// Why an import from `file` of `target` crosses a boundary, or undefined.
function boundaryProblem(file: string, target: string): string | undefined {
  const [layer, feature] = place(file);
  const [targetLayer, targetFeature, ...inside] = place(target);
  if (targetLayer !== 'features') return undefined;
  if (layer === 'ui' || layer === 'core' || layer === 'i18n') return `${layer} imports the ${targetFeature} feature`;
  if (layer === 'features' && feature === targetFeature) return undefined;
  const door =
    inside.length === 0 ||
    (inside.length === 1 && /^index\.tsx?$/.test(inside[0] ?? '')) ||
    (relative(webRoot, file) === ENTRY && inside.length === 1 && /^startup(\.ts)?$/.test(inside[0] ?? ''));
  return door ? undefined : `reaches inside the ${targetFeature} feature`;
}

describe('boundaries', () => {
  it.each<[string, string, string | undefined]>([
    ['features/keyboard/controllers/KeyboardProvider.tsx', 'features/modules', undefined],
    ['features/keyboard/controllers/KeyboardProvider.tsx', 'features/keyboard/screens/CommandPalette', undefined],
    ['features/applock/screens/AppLock.tsx', 'features/frame/screens/BrandMark', 'reaches inside the frame feature'],
    ['app/App.tsx', 'features/frame/index.ts', undefined],
    ['app/App.tsx', 'features/applock/stores/pinStore', 'reaches inside the applock feature'],
    ['app/main.tsx', 'features/library/startup.ts', undefined],
    ['app/App.tsx', 'features/library/startup.ts', 'reaches inside the library feature'],
    ['ui/Icon.tsx', 'features/frame', 'ui imports the frame feature'],
    ['i18n/I18nProvider.tsx', 'features/settings', 'i18n imports the settings feature'],
    ['core/routes/routes.ts', 'i18n/messageKey', undefined],
  ])('%s → %s', (from, to, problem) => {
    expect(boundaryProblem(join(webRoot, from), join(webRoot, to))).toBe(problem);
  });

  it('holds for every source file', () => {
    const problems = sourceFiles(webRoot).flatMap((file) =>
      [...readFileSync(file, 'utf8').matchAll(IMPORT)].flatMap((match) => {
        const problem = boundaryProblem(file, resolve(dirname(file), match[1] ?? match[2] ?? ''));
        return problem ? [`${relative(webRoot, file)}: ${problem}`] : [];
      }),
    );
    expect(problems).toEqual([]);
  });
});
