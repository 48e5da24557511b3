import { describe, expect, it } from 'vitest';
import { getHostStore, loadHostStore } from './store';
import { createRecordingClient } from './testing/recordingClient';

describe('host store files', () => {
  it('loads a store and addresses every operation to its resource id', async () => {
    const { client, calls } = createRecordingClient({
      'plugin:store|load': 9,
      'plugin:store|get': [{ token: 'x' }, true],
      'plugin:store|keys': ['session', 3],
    });
    const store = await loadHostStore(client, 'ovra-auth.json', { autoSave: 100 });
    await store.set('session', { token: 'x' });
    expect(await store.get('session')).toEqual({ token: 'x' });
    expect(await store.keys()).toEqual(['session']);
    await store.save();
    expect(calls).toEqual([
      ['plugin:store|load', { path: 'ovra-auth.json', options: { autoSave: 100 } }],
      ['plugin:store|set', { rid: 9, key: 'session', value: { token: 'x' } }],
      ['plugin:store|get', { rid: 9, key: 'session' }],
      ['plugin:store|keys', { rid: 9 }],
      ['plugin:store|save', { rid: 9 }],
    ]);
  });

  it('reads a missing key as undefined, and a store not loaded yet as null', async () => {
    const { client } = createRecordingClient({ 'plugin:store|load': 1, 'plugin:store|get': [null, false] });
    expect(await (await loadHostStore(client, 'a.json')).get('k')).toBeUndefined();
    expect(await getHostStore(client, 'a.json')).toBeNull();
  });

  it.each(['../secrets.json', '/etc/passwd', 'dir/file.json', '', '.hidden'])(
    'refuses the file name %j',
    async (path) => {
      const { client, calls } = createRecordingClient();
      await expect(loadHostStore(client, path)).rejects.toThrow('Invalid store file name');
      expect(calls).toEqual([]);
    },
  );
});
