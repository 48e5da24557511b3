// The argument and result types of every command the desktop host offers,
// and the function that checks each result before the web app trusts it.
// The commands themselves, their names and argument kinds, are declared in
// protocol/host-protocol.json; the maps below are keyed by that list, so a
// command without types or a resolver does not compile.
// Bytes never travel inside these records: they are a `{ blob }` token that
// the transport turns into bytes over fetch.
import {
  type HOST_COMMANDS,
  HOST_EVENTS,
  HostCommand as C,
  type HostArgKind,
  type HostCommandName,
  LAUNCH_FILE_PROBLEMS,
  type LaunchFileProblem,
} from './hostProtocol.generated';

export { BODY_END_FLAG, HostCommand, type HostCommandName } from './hostProtocol.generated';

export interface BlobRef {
  blob: string;
}

export type HeaderPairs = Array<[string, string]>;

export interface HttpClientConfig {
  method: string;
  url: string;
  headers: HeaderPairs;
  data: BlobRef | null;
  maxRedirections?: number;
  connectTimeout?: number;
  proxy?: unknown;
  danger?: { acceptInvalidCerts?: boolean; acceptInvalidHostnames?: boolean };
}

export interface HttpFetchSendResult {
  status: number;
  statusText: string;
  url: string;
  headers: HeaderPairs;
  rid: number;
}

export interface StoreLoadOptions {
  defaults?: Record<string, unknown>;
  autoSave?: boolean | number;
}

// A regular file in an archive the host opened; `index` names it in reads.
// Paths come normalised by the host: relative, with forward slashes and no
// "." or ".." segments.
export interface ArchiveEntry {
  index: number;
  path: string;
  size: number | null;
  encrypted: boolean;
}

export interface ArchiveListing {
  rid: number;
  // Password-protected data was seen somewhere in the archive.
  encrypted: boolean;
  entries: ArchiveEntry[];
}

// A book file named on the command line: a token to read its bytes with, or
// why it cannot be opened. Never a path: the page cannot name files itself.
export type LaunchFile = { token: string; name: string; size: number } | { name: string; problem: LaunchFileProblem };

export type { LaunchFileProblem } from './hostProtocol.generated';

type StoreKeyArgs = { rid: number; key: string };
type RidArgs = { rid: number };

interface HostCommandTypes {
  [C.HttpFetch]: { args: { clientConfig: HttpClientConfig }; result: number };
  [C.HttpFetchSend]: { args: RidArgs; result: HttpFetchSendResult };
  [C.HttpFetchReadBody]: { args: RidArgs; result: BlobRef };
  [C.HttpFetchCancel]: { args: RidArgs; result: void };
  [C.HttpFetchCancelBody]: { args: RidArgs; result: void };

  [C.StoreLoad]: { args: { path: string; options?: StoreLoadOptions }; result: number };
  [C.StoreGetStore]: { args: { path: string }; result: number | null };
  [C.StoreGet]: { args: StoreKeyArgs; result: [unknown, boolean] };
  [C.StoreSet]: { args: StoreKeyArgs & { value: unknown }; result: void };
  [C.StoreHas]: { args: StoreKeyArgs; result: boolean };
  [C.StoreDelete]: { args: StoreKeyArgs; result: boolean };
  [C.StoreClear]: { args: RidArgs; result: void };
  [C.StoreReset]: { args: RidArgs; result: void };
  [C.StoreKeys]: { args: RidArgs; result: string[] };
  [C.StoreValues]: { args: RidArgs; result: unknown[] };
  [C.StoreEntries]: { args: RidArgs; result: Array<[string, unknown]> };
  [C.StoreLength]: { args: RidArgs; result: number };
  [C.StoreReload]: { args: RidArgs; result: void };
  [C.StoreSave]: { args: RidArgs; result: void };

  [C.OpenerOpenUrl]: { args: { url: string }; result: void };
  [C.OpenerOpenPath]: { args: { path: string }; result: void };
  [C.OpenerRevealItemInDir]: { args: { path: string }; result: void };

  [C.DeepLinkGetCurrent]: { args: Record<string, never>; result: string[] | null };

  [C.EventListen]: { args: { event: string }; result: number };
  [C.EventUnlisten]: { args: { event: string; id: number }; result: void };

  [C.SecretSet]: { args: { name: string; value: string }; result: void };
  [C.SecretGet]: { args: { name: string }; result: string | null };
  [C.SecretDelete]: { args: { name: string }; result: void };

  [C.BridgeByteChannel]: { args: Record<string, never>; result: { url: string } };

  [C.ArchiveOpen]: { args: { upload: string }; result: ArchiveListing };
  [C.ArchiveRead]: { args: { rid: number; index: number }; result: BlobRef };
  [C.ArchiveClose]: { args: RidArgs; result: void };

  [C.LaunchTakeFiles]: { args: Record<string, never>; result: LaunchFile[] };
  [C.LaunchReadFile]: { args: { token: string }; result: BlobRef };
}

// Indexing by the protocol's names: a command the protocol lists but
// HostCommandTypes leaves out is a compile error here.
export type HostCommandMap = { [Name in HostCommandName]: HostCommandTypes[Name] };

export type HostCommandArgs<Name extends HostCommandName> = HostCommandMap[Name]['args'];
export type HostCommandResult<Name extends HostCommandName> = HostCommandMap[Name]['result'];

// The arguments as the host checks them: each kind's value type, optional
// ones optional (and nullable).
type ProtocolArgSpecs<Name extends HostCommandName> = (typeof HOST_COMMANDS)[Name];
type ArgValue<Kind extends HostArgKind> = { string: string; id: number; object: object; any: unknown }[Kind];
type ProtocolArgs<Name extends HostCommandName> = {
  -readonly [Arg in keyof ProtocolArgSpecs<Name> as ProtocolArgSpecs<Name>[Arg] extends { optional: false }
    ? Arg
    : never]: ProtocolArgSpecs<Name>[Arg] extends { kind: infer Kind extends HostArgKind } ? ArgValue<Kind> : never;
} & {
  -readonly [Arg in keyof ProtocolArgSpecs<Name> as ProtocolArgSpecs<Name>[Arg] extends { optional: true }
    ? Arg
    : never]?: ProtocolArgSpecs<Name>[Arg] extends { kind: infer Kind extends HostArgKind }
    ? ArgValue<Kind> | null
    : never;
};

// The named arguments of a declared type (an index signature names none).
type NamedKeys<T> = keyof { [Key in keyof T as string extends Key ? never : Key]: T[Key] };

// A command whose declared arguments would not pass the host's check, or
// name an argument the host does not take.
type ArgsMismatch = {
  [Name in HostCommandName]: HostCommandArgs<Name> extends ProtocolArgs<Name>
    ? Exclude<NamedKeys<HostCommandArgs<Name>>, keyof ProtocolArgSpecs<Name>> extends never
      ? never
      : Name
    : Name;
}[HostCommandName];
// Fails to compile, naming the command, when the two disagree.
const argumentsMatchTheProtocol: [ArgsMismatch] extends [never] ? true : ArgsMismatch = true;
void argumentsMatchTheProtocol;

// The event the host emits with a list of URL strings whenever deep links
// arrive while the app runs.
export const DEEP_LINK_EVENT = HOST_EVENTS.deepLink;

// The event, without a payload, telling that book files named on a later
// start wait to be taken.
export const LAUNCH_FILES_EVENT = HOST_EVENTS.launchFiles;

// A result that does not have the promised shape.
export class HostReplyError extends Error {
  override name = 'HostReplyError';
  constructor(
    readonly command: string,
    detail: string,
  ) {
    super(`Host command ${command} returned ${detail}`);
  }
}

// The longest list the app accepts from a single store or deep-link reply.
export const MAX_HOST_LIST_LENGTH = 100_000;

type Resolver<Name extends HostCommandName> = (raw: unknown, cmd: Name) => HostCommandResult<Name>;

function resolveRid(raw: unknown, cmd: string): number {
  if (typeof raw === 'number' && Number.isSafeInteger(raw) && raw >= 0) return raw;
  throw new HostReplyError(cmd, 'an invalid resource id');
}

function resolveOptionalRid(raw: unknown, cmd: string): number | null {
  return raw === null || raw === undefined ? null : resolveRid(raw, cmd);
}

export function resolveBlobRef(raw: unknown, cmd: string): BlobRef {
  const blob = (raw as { blob?: unknown } | null)?.blob;
  if (typeof blob === 'string' && /^[A-Za-z0-9._~-]{1,128}$/.test(blob)) return { blob };
  throw new HostReplyError(cmd, 'an invalid blob token');
}

function isRecord(raw: unknown): raw is Record<string, unknown> {
  return typeof raw === 'object' && raw !== null && !Array.isArray(raw);
}

// Header lists come as [name, value] pairs; a plain record is accepted too.
export function normalizeHeaderPairs(raw: unknown): HeaderPairs {
  const source: unknown[] = Array.isArray(raw) ? raw : isRecord(raw) ? Object.entries(raw) : [];
  const pairs: HeaderPairs = [];
  for (const item of source.slice(0, 1000)) {
    if (!Array.isArray(item) || item.length !== 2) continue;
    const [name, value] = item as unknown[];
    if (typeof name === 'string' && typeof value === 'string' && name !== '') pairs.push([name, value]);
  }
  return pairs;
}

function resolveFetchSend(raw: unknown, cmd: string): HttpFetchSendResult {
  if (!isRecord(raw)) throw new HostReplyError(cmd, 'no response record');
  const status = raw.status;
  if (typeof status !== 'number' || !Number.isInteger(status) || status < 100 || status > 599) {
    throw new HostReplyError(cmd, 'an invalid status');
  }
  return {
    status,
    statusText: typeof raw.statusText === 'string' ? raw.statusText : '',
    url: typeof raw.url === 'string' ? raw.url : '',
    headers: normalizeHeaderPairs(raw.headers),
    rid: resolveRid(raw.rid, cmd),
  };
}

function resolveStringList(raw: unknown): string[] {
  if (!Array.isArray(raw)) return [];
  return raw.slice(0, MAX_HOST_LIST_LENGTH).filter((item): item is string => typeof item === 'string');
}

const nothing = (): void => undefined;
const bool = (raw: unknown): boolean => raw === true;
const list = (raw: unknown): unknown[] => (Array.isArray(raw) ? raw.slice(0, MAX_HOST_LIST_LENGTH) : []);

// Longer than any path the host sends; a bound for what the page keeps.
const MAX_ARCHIVE_PATH_LENGTH = 4096;

// A path as the host normalises it, checked again rather than trusted.
function isArchivePath(path: unknown): path is string {
  if (typeof path !== 'string' || path === '' || path.length > MAX_ARCHIVE_PATH_LENGTH) return false;
  // biome-ignore lint/suspicious/noControlCharactersInRegex: control characters are what this refuses
  if (/[\u0000-\u001f\u007f\\]/.test(path) || path.startsWith('/')) return false;
  return path.split('/').every((segment) => segment !== '' && segment !== '.' && segment !== '..');
}

function resolveArchiveEntry(raw: unknown): ArchiveEntry | null {
  if (!isRecord(raw)) return null;
  const { index, path, size } = raw;
  if (typeof index !== 'number' || !Number.isSafeInteger(index) || index < 0 || !isArchivePath(path)) return null;
  const knownSize = typeof size === 'number' && Number.isSafeInteger(size) && size >= 0 ? size : null;
  return { index, path, size: knownSize, encrypted: raw.encrypted === true };
}

function resolveArchiveListing(raw: unknown, cmd: string): ArchiveListing {
  if (!isRecord(raw)) throw new HostReplyError(cmd, 'no archive listing');
  const entries: ArchiveEntry[] = [];
  for (const item of list(raw.entries)) {
    const entry = resolveArchiveEntry(item);
    if (entry) entries.push(entry);
  }
  return { rid: resolveRid(raw.rid, cmd), encrypted: raw.encrypted === true, entries };
}

// More than the host hands over at once; a file name longer than any
// file system allows is not one.
const MAX_LAUNCH_FILES = 64;
const MAX_FILE_NAME_LENGTH = 1024;

function resolveLaunchFile(raw: unknown): LaunchFile | null {
  if (!isRecord(raw)) return null;
  const { name, token, size, problem } = raw;
  if (typeof name !== 'string' || name === '' || name.length > MAX_FILE_NAME_LENGTH) return null;
  if (typeof problem === 'string') {
    return (LAUNCH_FILE_PROBLEMS as readonly string[]).includes(problem)
      ? { name, problem: problem as LaunchFileProblem }
      : null;
  }
  if (typeof token !== 'string' || !/^[A-Za-z0-9]{1,128}$/.test(token)) return null;
  if (typeof size !== 'number' || !Number.isSafeInteger(size) || size < 0) return null;
  return { token, name, size };
}

function resolveLaunchFiles(raw: unknown): LaunchFile[] {
  return list(raw)
    .slice(0, MAX_LAUNCH_FILES)
    .map(resolveLaunchFile)
    .filter((file): file is LaunchFile => file !== null);
}

const RESOLVERS: { [Name in HostCommandName]: Resolver<Name> } = {
  [C.HttpFetch]: resolveRid,
  [C.HttpFetchSend]: resolveFetchSend,
  [C.HttpFetchReadBody]: resolveBlobRef,
  [C.HttpFetchCancel]: nothing,
  [C.HttpFetchCancelBody]: nothing,

  [C.StoreLoad]: resolveRid,
  [C.StoreGetStore]: resolveOptionalRid,
  [C.StoreGet]: (raw) => {
    const [value, exists] = Array.isArray(raw) ? raw : [];
    return exists === true ? [value, true] : [undefined, false];
  },
  [C.StoreSet]: nothing,
  [C.StoreHas]: bool,
  [C.StoreDelete]: bool,
  [C.StoreClear]: nothing,
  [C.StoreReset]: nothing,
  [C.StoreKeys]: resolveStringList,
  [C.StoreValues]: list,
  [C.StoreEntries]: (raw) =>
    list(raw).filter(
      (item): item is [string, unknown] => Array.isArray(item) && item.length === 2 && typeof item[0] === 'string',
    ),
  [C.StoreLength]: (raw) =>
    typeof raw === 'number' && Number.isFinite(raw)
      ? Math.max(0, Math.min(Math.floor(raw), Number.MAX_SAFE_INTEGER))
      : 0,
  [C.StoreReload]: nothing,
  [C.StoreSave]: nothing,

  [C.OpenerOpenUrl]: nothing,
  [C.OpenerOpenPath]: nothing,
  [C.OpenerRevealItemInDir]: nothing,

  [C.DeepLinkGetCurrent]: (raw) => (Array.isArray(raw) ? resolveStringList(raw) : null),

  [C.EventListen]: resolveRid,
  [C.EventUnlisten]: nothing,

  [C.SecretSet]: nothing,
  [C.SecretGet]: (raw) => (typeof raw === 'string' ? raw : null),
  [C.SecretDelete]: nothing,

  [C.BridgeByteChannel]: (raw, cmd) => {
    const url = isRecord(raw) ? raw.url : undefined;
    if (typeof url === 'string') return { url };
    throw new HostReplyError(cmd, 'no byte channel address');
  },

  [C.ArchiveOpen]: resolveArchiveListing,
  [C.ArchiveRead]: resolveBlobRef,
  [C.ArchiveClose]: nothing,

  [C.LaunchTakeFiles]: resolveLaunchFiles,
  [C.LaunchReadFile]: resolveBlobRef,
};

export function isHostCommandName(name: string): name is HostCommandName {
  return Object.hasOwn(RESOLVERS, name);
}

// Checks a raw reply against the command's declared result, dropping what
// does not fit and throwing `HostReplyError` when nothing usable is left.
export function resolveHostResult<Name extends HostCommandName>(cmd: Name, raw: unknown): HostCommandResult<Name> {
  const resolve = RESOLVERS[cmd] as Resolver<Name>;
  return resolve(raw, cmd);
}
