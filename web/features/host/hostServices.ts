// The window's host client and the two network hooks, wired for the
// platform the interface was built for.
import type { AppPlatform } from '../../core/platform';
import { createHostClient, type HostClient } from './client';
import { installExternalLinkHandler } from './externalLinks';
import { installFetchRouting } from './fetchRouting';
import { openUrl } from './opener';
import { PostMessageTransport, UnavailableTransport } from './transport';

const CLIENT = Symbol.for('ovra.hostClient');

type ClientWindow = Window & { [CLIENT]?: HostClient };

// One client per window, so every caller shares one message listener. In a
// plain browser the client fails every command at once.
export function getHostClient(platform: AppPlatform, win: Window = window): HostClient {
  const holder = win as ClientWindow;
  if (!holder[CLIENT]) {
    const transport =
      platform === 'desktop-host'
        ? new PostMessageTransport({ win, openSocket: (url) => new WebSocket(url) })
        : new UnavailableTransport();
    holder[CLIENT] = createHostClient(transport, transport);
  }
  return holder[CLIENT];
}

export interface HostHooksOptions {
  platform: AppPlatform;
  apiBase: string;
  storageHostSuffix: string;
  client: HostClient;
  win?: Window;
}

// Installs the web-service routing and the external-link handler. Both exist
// only inside the desktop host: in a plain browser there is no host client,
// so relative "/api/" calls go to the page's own origin (the test server or
// a proxy in front of it) and links navigate as usual. Safe to call again:
// each hook installs once per window.
export function installHostHooks(options: HostHooksOptions): void {
  if (options.platform !== 'desktop-host') return;
  const { client } = options;
  const win = options.win ?? window;
  installFetchRouting({
    win,
    apiBase: options.apiBase,
    storageHostSuffix: options.storageHostSuffix,
    loadHostFetch: () => import('./hostFetch').then((module) => module.createHostFetch(client)),
  });
  installExternalLinkHandler({ win, openUrl: (url) => openUrl(client, url) });
}
