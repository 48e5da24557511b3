// One book file named on the command line, into the library and open: its
// bytes come from the host by token, the import stores it whole or not at
// all, and the answer is where to go or what to tell the user.
import { openBookPath } from '../../../core/routes/paths';
import type { MessageKey } from '../../../i18n';
import { HostError, type LaunchFile, type LaunchFileProblem } from '../../host';
import type { ImportResult } from '../../library';

export interface LaunchFileDeps {
  readFile: (token: string) => Promise<Uint8Array>;
  /** The library's book whose stored file has exactly these bytes, if any. */
  findBook: (file: File) => Promise<{ hash: string; format: string } | undefined>;
  importFile: (file: File) => Promise<ImportResult>;
}

/** Why a file did not open, as catalogue text with its parameters. */
export interface LaunchNotice {
  key: MessageKey;
  params: { name: string; reason?: string };
}

export type LaunchOutcome = { kind: 'open'; path: string } | { kind: 'failed'; notice: LaunchNotice };

const PROBLEM_KEYS: Record<LaunchFileProblem, MessageKey> = {
  missing: 'launch.missing',
  not_a_file: 'launch.notAFile',
  unreadable: 'launch.unreadable',
  unsupported: 'launch.unsupported',
  too_large: 'launch.tooLarge',
};

// The file changed between the host's check and the read.
const READ_ERROR_PROBLEMS: Partial<Record<string, LaunchFileProblem>> = {
  not_found: 'missing',
  too_large: 'too_large',
  invalid_argument: 'not_a_file',
};

const failed = (key: MessageKey, name: string, reason?: string): LaunchOutcome => ({
  kind: 'failed',
  notice: { key, params: reason === undefined ? { name } : { name, reason } },
});

export async function openLaunchFile(launched: LaunchFile, deps: LaunchFileDeps): Promise<LaunchOutcome> {
  const { name } = launched;
  if ('problem' in launched) return failed(PROBLEM_KEYS[launched.problem], name);
  let bytes: Uint8Array;
  try {
    bytes = await deps.readFile(launched.token);
  } catch (error) {
    const problem = error instanceof HostError ? READ_ERROR_PROBLEMS[error.code] : undefined;
    return failed(PROBLEM_KEYS[problem ?? 'unreadable'], name);
  }
  const file = new File([bytes as Uint8Array<ArrayBuffer>], name);
  // A book the library holds opens as it is, without storing its file again.
  const known = await deps.findBook(file).catch(() => undefined);
  if (known) return { kind: 'open', path: openBookPath(known) };
  const result = await deps.importFile(file);
  if (result.ok)
    return { kind: 'open', path: openBookPath({ hash: result.hash, format: result.audio ? 'AUDIO' : 'EPUB' }) };
  if ('errorKey' in result) return failed(result.errorKey, name);
  return failed('library.importFailed', name, result.message);
}
