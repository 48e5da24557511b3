import { describe, expect, it } from 'vitest';
import { openUrl } from './opener';
import { deleteSecret, getSecret, setSecret } from './secrets';
import { createRecordingClient } from './testing/recordingClient';

describe('openUrl', () => {
  it.each([
    ['https://example.org/a b', 'https://example.org/a%20b'],
    ['http://example.org', 'http://example.org/'],
    ['mailto:abuse@ovra.app', 'mailto:abuse@ovra.app'],
    ['tel:+4912345', 'tel:+4912345'],
  ])('opens %s as %s', async (url, sent) => {
    const { client, calls } = createRecordingClient();
    await openUrl(client, url);
    expect(calls).toEqual([['plugin:opener|open_url', { url: sent }]]);
  });

  it.each(['file:///etc/passwd', 'javascript:alert(1)', 'ovra-app://localhost/x', '/library'])(
    'refuses %s without asking the host',
    async (url) => {
      const { client, calls } = createRecordingClient();
      await expect(openUrl(client, url)).rejects.toThrow(TypeError);
      expect(calls).toEqual([]);
    },
  );
});

describe('secrets', () => {
  it('stores, reads and deletes by name', async () => {
    const { client, calls } = createRecordingClient({ 'plugin:secret|get': 'sk-123' });
    await setSecret(client, 'ai:openrouter', 'sk-123');
    expect(await getSecret(client, 'ai:openrouter')).toBe('sk-123');
    await deleteSecret(client, 'ai:openrouter');
    expect(calls.map(([cmd]) => cmd)).toEqual(['plugin:secret|set', 'plugin:secret|get', 'plugin:secret|delete']);
  });

  it.each(['', ' spaced', 'a/b', 'x'.repeat(200)])('refuses the name %j', async (name) => {
    const { client, calls } = createRecordingClient();
    await expect(setSecret(client, name, 'v')).rejects.toThrow('Invalid secret name');
    expect(calls).toEqual([]);
  });
});
