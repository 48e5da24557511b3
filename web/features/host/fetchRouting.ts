// Sends the app's own web-service calls through the host's HTTP client.
//
// Code all over the app calls `fetch("/api/…")` as if the web service were
// the page's origin. Inside the desktop host the page's origin is the app
// scheme, so window.fetch is replaced once per window: relative paths under
// the service's three prefixes go to the service origin, and absolute URLs of
// the service or of object storage go through the host unchanged. Everything
// else, request objects included, stays with the webview's fetch.
import type { HostFetch, HostFetchInit } from './hostFetch';

export interface FetchRoutingConfig {
  apiBase: string;
  // A dot-led host-name suffix, such as ".storage.example".
  storageHostSuffix: string;
}

export type FetchRoute = { via: 'host'; url: string } | { via: 'webview' };

const SERVICE_PREFIXES = ['/api/', '/storage/', '/sync/'];

function isStorageHost(hostname: string, suffix: string): boolean {
  // Only real subdomains: the suffix must start with a dot and something
  // must stand before it.
  return suffix.startsWith('.') && suffix.length > 1 && hostname.length > suffix.length && hostname.endsWith(suffix);
}

export function routeFetchInput(input: unknown, config: FetchRoutingConfig): FetchRoute {
  if (typeof input !== 'string' || config.apiBase === '') return { via: 'webview' };
  if (input.startsWith('/')) {
    // "//host/…" and "/\host/…" name another host, not a path.
    if (input.startsWith('//') || input.startsWith('/\\')) return { via: 'webview' };
    return SERVICE_PREFIXES.some((prefix) => input.startsWith(prefix))
      ? { via: 'host', url: config.apiBase + input.replace(/#.*$/s, '') }
      : { via: 'webview' };
  }
  let url: URL;
  try {
    url = new URL(input);
  } catch {
    return { via: 'webview' };
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return { via: 'webview' };
  if (url.origin === config.apiBase || isStorageHost(url.hostname, config.storageHostSuffix.toLowerCase())) {
    return { via: 'host', url: input };
  }
  return { via: 'webview' };
}

const INSTALLED = Symbol.for('ovra.hostFetchRouting');

type FetchWindow = { fetch: typeof fetch; [INSTALLED]?: true };

export interface InstallFetchRoutingOptions extends FetchRoutingConfig {
  win?: Window;
  // Loads the host HTTP client; called on the first routed request only.
  loadHostFetch: () => Promise<HostFetch>;
}

// Returns false when the routing was already installed in this window or
// there is no web service to route to.
export function installFetchRouting(options: InstallFetchRoutingOptions): boolean {
  const win = (options.win ?? window) as unknown as FetchWindow;
  if (win[INSTALLED] || options.apiBase === '') return false;
  win[INSTALLED] = true;
  const config: FetchRoutingConfig = { apiBase: options.apiBase, storageHostSuffix: options.storageHostSuffix };
  const pageFetch = win.fetch;
  let loading: Promise<HostFetch> | null = null;

  const loadOnce = (): Promise<HostFetch> => {
    loading ??= options.loadHostFetch().catch((error: unknown) => {
      // Let the next request try again rather than failing forever.
      loading = null;
      throw error;
    });
    return loading;
  };

  win.fetch = function routedFetch(input: RequestInfo | URL, init?: RequestInit): Promise<Response> {
    const route = routeFetchInput(input, config);
    if (route.via === 'webview') return pageFetch.call(win, input, init);
    return loadOnce().then((hostFetch) => hostFetch(route.url, init as HostFetchInit | undefined));
  };
  return true;
}
