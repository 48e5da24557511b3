import 'fake-indexeddb/auto';
import { describe, expect, it } from 'vitest';
import { loadSystemSettings } from '../../features/settings';
import { SHORTCUT_PERSISTENCE } from './settingsPersistence';

describe('shortcut persistence', () => {
  it('keeps both of two changes made at the same time', async () => {
    const [first, second] = await Promise.all([
      SHORTCUT_PERSISTENCE.update((current) => ({ ...current, 'nav.library': 'Ctrl+1' })),
      SHORTCUT_PERSISTENCE.update((current) => ({ ...current, 'nav.stats': 'Ctrl+2' })),
    ]);
    expect(first).toEqual({ 'nav.library': 'Ctrl+1' });
    expect(second).toEqual({ 'nav.library': 'Ctrl+1', 'nav.stats': 'Ctrl+2' });
    expect((await loadSystemSettings()).customShortcuts).toEqual(second);
  });
});
