// URLs of the app's own scheme handed over by the desktop: those the app was
// started with, and those arriving while it runs.
import { DEEP_LINK_EVENT, HostCommand } from '../../core/hostCommands';
import type { HostClient, UnlistenFn } from './client';

const MAX_DEEP_LINKS = 16;
const MAX_DEEP_LINK_LENGTH = 8192;

// Keeps only plausible URL strings, at most a handful.
export function normalizeDeepLinks(raw: unknown): string[] {
  if (!Array.isArray(raw)) return [];
  const links: string[] = [];
  for (const item of raw) {
    if (typeof item !== 'string' || item.length > MAX_DEEP_LINK_LENGTH || !URL.canParse(item)) continue;
    links.push(item);
    if (links.length === MAX_DEEP_LINKS) break;
  }
  return links;
}

export async function getCurrentDeepLinks(client: Pick<HostClient, 'invoke'>): Promise<string[]> {
  return normalizeDeepLinks(await client.invoke(HostCommand.DeepLinkGetCurrent, {}));
}

export function onDeepLinks(
  client: Pick<HostClient, 'listen'>,
  handler: (urls: string[]) => void,
): Promise<UnlistenFn> {
  return client.listen(DEEP_LINK_EVENT, (payload) => {
    const urls = normalizeDeepLinks(payload);
    if (urls.length > 0) handler(urls);
  });
}
