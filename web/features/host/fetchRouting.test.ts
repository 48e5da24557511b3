import { describe, expect, it, vi } from 'vitest';
import { installFetchRouting, routeFetchInput, type FetchRoutingConfig } from './fetchRouting';
import type { HostFetch } from './hostFetch';

const CONFIG: FetchRoutingConfig = {
  apiBase: 'https://svc.ovra.example',
  storageHostSuffix: '.r2.cloudflarestorage.com',
};

describe('routeFetchInput', () => {
  it.each([
    // The service's three prefixes, relative: rewritten to the service origin.
    ['/api/translate', 'https://svc.ovra.example/api/translate'],
    ['/storage/upload?x=1', 'https://svc.ovra.example/storage/upload?x=1'],
    ['/sync/replicas', 'https://svc.ovra.example/sync/replicas'],
    ['/api/dictionary?w=a#top', 'https://svc.ovra.example/api/dictionary?w=a'],
    // Absolute URLs of the service or of object storage: unchanged.
    ['https://svc.ovra.example/api/ai/chat', 'https://svc.ovra.example/api/ai/chat'],
    ['https://bucket.acct.r2.cloudflarestorage.com/k?sig=1', 'https://bucket.acct.r2.cloudflarestorage.com/k?sig=1'],
    ['https://ACCT.R2.cloudflarestorage.com/k', 'https://ACCT.R2.cloudflarestorage.com/k'],
  ])('%s goes through the host', (input, url) => {
    expect(routeFetchInput(input, CONFIG)).toEqual({ via: 'host', url });
  });

  it.each([
    ['/apix/translate'],
    ['/api'],
    ['/sync'],
    ['/storagex/upload'],
    ['/library'],
    ['/__bridge/blob/abc'],
    ['api/translate'],
    ['//evil.example/api/x'],
    ['/\\evil.example/api/x'],
    ['/static/app.js'],
    // Lookalikes of the service and of object storage.
    ['http://svc.ovra.example/api/x'],
    ['https://svc.ovra.example:8443/api/x'],
    ['https://svc.ovra.example.evil.example/api/x'],
    ['https://r2.cloudflarestorage.com/k'],
    ['https://evilr2.cloudflarestorage.com/k'],
    ['https://bucket.r2.cloudflarestorage.com.evil.example/k'],
    ['https://example.org/feed.xml'],
    ['ovra-app://localhost/api/x'],
    ['not a url'],
  ])('%s stays in the webview', (input) => {
    expect(routeFetchInput(input, CONFIG)).toEqual({ via: 'webview' });
  });

  it('leaves request objects and URL objects to the webview', () => {
    expect(routeFetchInput(new Request('https://svc.ovra.example/api/x'), CONFIG)).toEqual({ via: 'webview' });
    expect(routeFetchInput(new URL('https://svc.ovra.example/api/x'), CONFIG)).toEqual({ via: 'webview' });
  });

  it('routes nothing without a service origin', () => {
    expect(routeFetchInput('/api/x', { ...CONFIG, apiBase: '' })).toEqual({ via: 'webview' });
  });
});

function fakeWindow() {
  const pageFetch = vi.fn(async (_input: RequestInfo | URL, _init?: RequestInit) => new Response('page'));
  return { win: { fetch: pageFetch } as unknown as Window, pageFetch };
}

describe('installFetchRouting', () => {
  it('sends service calls to the lazily loaded host client, loaded once, and the rest to the page fetch', async () => {
    const { win, pageFetch } = fakeWindow();
    const hostFetch = vi.fn<HostFetch>(async () => new Response('host'));
    const loadHostFetch = vi.fn(async () => hostFetch);
    expect(installFetchRouting({ ...CONFIG, win, loadHostFetch })).toBe(true);
    expect(loadHostFetch).not.toHaveBeenCalled();

    const init = { method: 'POST', body: 'x' };
    await expect((await win.fetch('/api/asr', init)).text()).resolves.toBe('host');
    await win.fetch('https://a.r2.cloudflarestorage.com/obj');
    expect(hostFetch.mock.calls).toEqual([
      ['https://svc.ovra.example/api/asr', init],
      ['https://a.r2.cloudflarestorage.com/obj', undefined],
    ]);
    expect(loadHostFetch).toHaveBeenCalledTimes(1);

    const request = new Request('https://svc.ovra.example/api/x');
    await expect((await win.fetch(request)).text()).resolves.toBe('page');
    await win.fetch('/library/index.txt');
    expect(pageFetch.mock.calls.map(([input]) => input)).toEqual([request, '/library/index.txt']);
  });

  it('installs once per window', async () => {
    const { win, pageFetch } = fakeWindow();
    const first = vi.fn<HostFetch>(async () => new Response('first'));
    const second = vi.fn<HostFetch>(async () => new Response('second'));
    expect(installFetchRouting({ ...CONFIG, win, loadHostFetch: async () => first })).toBe(true);
    const routed = win.fetch;
    expect(installFetchRouting({ ...CONFIG, win, loadHostFetch: async () => second })).toBe(false);
    expect(win.fetch).toBe(routed);
    await expect((await win.fetch('/sync/replicas')).text()).resolves.toBe('first');
    await win.fetch('/x');
    // The second installation did not wrap the first: one hop to the page.
    expect(pageFetch).toHaveBeenCalledTimes(1);
  });

  it('does not install without a service origin', () => {
    const { win, pageFetch } = fakeWindow();
    expect(installFetchRouting({ ...CONFIG, apiBase: '', win, loadHostFetch: vi.fn() })).toBe(false);
    expect(win.fetch).toBe(pageFetch);
  });

  it('retries loading the host client after a failed load', async () => {
    const { win } = fakeWindow();
    const loadHostFetch = vi
      .fn<() => Promise<HostFetch>>()
      .mockRejectedValueOnce(new Error('chunk failed'))
      .mockResolvedValue(async () => new Response('host'));
    installFetchRouting({ ...CONFIG, win, loadHostFetch });
    await expect(win.fetch('/api/x')).rejects.toThrow('chunk failed');
    await expect((await win.fetch('/api/x')).text()).resolves.toBe('host');
  });
});
