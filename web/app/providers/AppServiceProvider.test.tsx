// @vitest-environment happy-dom
import { render, renderHook } from '@testing-library/react';
import { Window as DomWindow } from 'happy-dom';
import type { ReactNode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { HostUnavailableError } from '../../features/host';
import { AppServiceProvider, useAppService } from './AppServiceProvider';

const LINUX_UA = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)';

// Each case gets its own page so the once-per-window hooks start fresh.
function freshPage() {
  const dom = new DomWindow({ url: 'http://localhost:3000/library', settings: { navigator: { userAgent: LINUX_UA } } });
  const win = dom as unknown as Window;
  const pageFetch = vi.fn<typeof fetch>(async () => new Response('page'));
  win.fetch = pageFetch;
  return { win, pageFetch };
}

function wrapperFor(platform: 'desktop-host' | 'web', win: Window) {
  return ({ children }: { children: ReactNode }) => (
    <AppServiceProvider platform={platform} win={win}>
      {children}
    </AppServiceProvider>
  );
}

describe('AppServiceProvider', () => {
  it('in the desktop host routes web-service calls through the host from the first render', () => {
    const { win, pageFetch } = freshPage();
    const { result } = renderHook(() => useAppService(), { wrapper: wrapperFor('desktop-host', win) });
    expect(result.current).toMatchObject({ platform: 'desktop-host', isDesktopHost: true, os: 'linux' });
    expect(win.fetch).not.toBe(pageFetch);
    void win.fetch('/library/index.txt');
    expect(pageFetch).toHaveBeenCalledWith('/library/index.txt', undefined);
  });

  it('sends a relative /api/ call to the host HTTP client at the service origin', async () => {
    const { win, pageFetch } = freshPage();
    const { result } = renderHook(() => useAppService(), { wrapper: wrapperFor('desktop-host', win) });
    const request = new Promise<{ cmd: string; args: { clientConfig: { url: string } } }>((resolve) =>
      win.addEventListener('message', (event) => {
        if (event.data?.ovraBridge === 'request') resolve(event.data);
      }),
    );
    void win.fetch('/api/translate', { method: 'POST' });
    const sent = await request;
    expect(sent.cmd).toBe('plugin:http|fetch');
    expect(sent.args.clientConfig.url).toBe(`${result.current.apiBase}/api/translate`);
    expect(pageFetch).not.toHaveBeenCalled();
  });

  it('in a plain browser leaves fetch alone and fails host commands at once', async () => {
    const { win, pageFetch } = freshPage();
    const { result } = renderHook(() => useAppService(), { wrapper: wrapperFor('web', win) });
    expect(result.current.isDesktopHost).toBe(false);
    expect(win.fetch).toBe(pageFetch);
    await expect(result.current.host.invoke('plugin:secret|get', { name: 'k' })).rejects.toBeInstanceOf(
      HostUnavailableError,
    );
  });

  it('keeps one service across renders and a second provider in the same window', () => {
    const { win } = freshPage();
    const seen: unknown[] = [];
    function Probe() {
      seen.push(useAppService());
      return null;
    }
    const { rerender } = render(<Probe />, { wrapper: wrapperFor('desktop-host', win) });
    const routed = win.fetch;
    rerender(<Probe />);
    render(<Probe />, { wrapper: wrapperFor('desktop-host', win) });
    expect(seen[0]).toBe(seen[1]);
    expect((seen[2] as { host: unknown }).host).toBe((seen[0] as { host: unknown }).host);
    expect(win.fetch).toBe(routed);
  });

  it('names the provider when the hook is used outside it', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => renderHook(() => useAppService())).toThrow('useAppService must be used within AppServiceProvider');
  });
});
