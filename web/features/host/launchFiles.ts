// Book files the user named when starting the app, or starting it again
// while it ran: the host hands them over as tokens and serves each token's
// bytes once. In a plain browser there are none.
import { HostCommand, LAUNCH_FILES_EVENT, type LaunchFile } from '../../core/hostCommands';
import type { HostClient, UnlistenFn } from './client';

export type { LaunchFile, LaunchFileProblem } from '../../core/hostCommands';

/** The files waiting to be opened, each handed out once. */
export function takeLaunchFiles(client: Pick<HostClient, 'invoke'>): Promise<LaunchFile[]> {
  return client.invoke(HostCommand.LaunchTakeFiles, {});
}

/** The bytes of a waiting file, by the token `takeLaunchFiles` gave. */
export async function readLaunchFile(
  client: Pick<HostClient, 'invoke' | 'fetchBlob'>,
  token: string,
): Promise<Uint8Array> {
  const { blob } = await client.invoke(HostCommand.LaunchReadFile, { token });
  return client.fetchBlob(blob);
}

/** Calls `handler` whenever a later start leaves files waiting. */
export function onLaunchFiles(client: Pick<HostClient, 'listen'>, handler: () => void): Promise<UnlistenFn> {
  return client.listen(LAUNCH_FILES_EVENT, () => handler());
}
