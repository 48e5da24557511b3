// The desktop host client: the only way the web app reaches the host.
export {
  ArchiveEncryptedError,
  ArchiveReadError,
  readArchiveEntries,
  type ArchiveEntry,
  type ArchiveFile,
  type ReadArchiveOptions,
} from './archive';
export { createHostClient, type HostClient, type HostEventHandler, type UnlistenFn } from './client';
export { CLIENT_ERROR_CODES, HostCancelledError, HostError, HostUnavailableError } from './errors';
export { getCurrentDeepLinks, normalizeDeepLinks, onDeepLinks } from './deepLink';
export { externalLinkUrl, installExternalLinkHandler } from './externalLinks';
export { installFetchRouting, routeFetchInput, type FetchRoute, type FetchRoutingConfig } from './fetchRouting';
export {
  onLaunchFiles,
  readLaunchFile,
  takeLaunchFiles,
  type LaunchFile,
  type LaunchFileProblem,
} from './launchFiles';
export { getHostClient, installHostHooks, type HostHooksOptions } from './hostServices';
export type { HostFetch, HostFetchInit } from './hostFetch';
export { normalizeOpenableUrl, openPath, openUrl, revealItemInDir } from './opener';
export { deleteSecret, getSecret, setSecret } from './secrets';
export { getHostStore, loadHostStore, type HostStore } from './store';
export {
  PostMessageTransport,
  UnavailableTransport,
  type HostEventMessage,
  type HostEventSource,
  type HostTransport,
} from './transport';
