// Opening URLs and files with the desktop's default handlers.
import { HostCommand } from '../../core/hostCommands';
import type { HostClient } from './client';

type Invoke = Pick<HostClient, 'invoke'>;

// The host refuses anything else too; checking here gives a clear message
// without a round trip.
const OPENABLE_PROTOCOLS = new Set(['http:', 'https:', 'mailto:', 'tel:']);

export function normalizeOpenableUrl(raw: string): string {
  let url: URL;
  try {
    url = new URL(raw);
  } catch {
    throw new TypeError(`Not an absolute URL: ${raw.slice(0, 200)}`);
  }
  if (!OPENABLE_PROTOCOLS.has(url.protocol)) throw new TypeError(`Links of type ${url.protocol} cannot be opened`);
  return url.href;
}

export async function openUrl(client: Invoke, url: string): Promise<void> {
  return client.invoke(HostCommand.OpenerOpenUrl, { url: normalizeOpenableUrl(url) });
}

export function openPath(client: Invoke, path: string): Promise<void> {
  return client.invoke(HostCommand.OpenerOpenPath, { path });
}

export function revealItemInDir(client: Invoke, path: string): Promise<void> {
  return client.invoke(HostCommand.OpenerRevealItemInDir, { path });
}
