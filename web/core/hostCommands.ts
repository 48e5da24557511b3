// Every command the desktop host offers, with its argument and result types,
// and the function that checks each result before the web app trusts it.
// Bytes never travel inside these records: they are a `{ blob }` token that
// the transport turns into bytes over fetch.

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

type StoreKeyArgs = { rid: number; key: string };
type RidArgs = { rid: number };

export interface HostCommandMap {
  'plugin:http|fetch': { args: { clientConfig: HttpClientConfig }; result: number };
  'plugin:http|fetch_send': { args: RidArgs; result: HttpFetchSendResult };
  'plugin:http|fetch_read_body': { args: RidArgs; result: BlobRef };
  'plugin:http|fetch_cancel': { args: RidArgs; result: void };
  'plugin:http|fetch_cancel_body': { args: RidArgs; result: void };

  'plugin:store|load': { args: { path: string; options?: StoreLoadOptions }; result: number };
  'plugin:store|get_store': { args: { path: string }; result: number | null };
  'plugin:store|get': { args: StoreKeyArgs; result: [unknown, boolean] };
  'plugin:store|set': { args: StoreKeyArgs & { value: unknown }; result: void };
  'plugin:store|has': { args: StoreKeyArgs; result: boolean };
  'plugin:store|delete': { args: StoreKeyArgs; result: boolean };
  'plugin:store|clear': { args: RidArgs; result: void };
  'plugin:store|reset': { args: RidArgs; result: void };
  'plugin:store|keys': { args: RidArgs; result: string[] };
  'plugin:store|values': { args: RidArgs; result: unknown[] };
  'plugin:store|entries': { args: RidArgs; result: Array<[string, unknown]> };
  'plugin:store|length': { args: RidArgs; result: number };
  'plugin:store|reload': { args: RidArgs; result: void };
  'plugin:store|save': { args: RidArgs; result: void };

  'plugin:opener|open_url': { args: { url: string }; result: void };
  'plugin:opener|open_path': { args: { path: string }; result: void };
  'plugin:opener|reveal_item_in_dir': { args: { path: string }; result: void };

  'plugin:deep-link|get_current': { args: Record<string, never>; result: string[] | null };

  'plugin:event|listen': { args: { event: string }; result: number };
  'plugin:event|unlisten': { args: { event: string; id: number }; result: void };

  'plugin:secret|set': { args: { name: string; value: string }; result: void };
  'plugin:secret|get': { args: { name: string }; result: string | null };
  'plugin:secret|delete': { args: { name: string }; result: void };
}

export type HostCommandName = keyof HostCommandMap;
export type HostCommandArgs<C extends HostCommandName> = HostCommandMap[C]['args'];
export type HostCommandResult<C extends HostCommandName> = HostCommandMap[C]['result'];

// The event the host emits with a list of URL strings whenever deep links
// arrive while the app runs.
export const DEEP_LINK_EVENT = 'deep-link://new-url';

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

// A body chunk is one flag byte after the data: 1 ends the body.
export const BODY_END_FLAG = 1;

// The longest list the app accepts from a single store or deep-link reply.
export const MAX_HOST_LIST_LENGTH = 100_000;

type Resolver<C extends HostCommandName> = (raw: unknown, cmd: C) => HostCommandResult<C>;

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

const RESOLVERS: { [C in HostCommandName]: Resolver<C> } = {
  'plugin:http|fetch': resolveRid,
  'plugin:http|fetch_send': resolveFetchSend,
  'plugin:http|fetch_read_body': resolveBlobRef,
  'plugin:http|fetch_cancel': nothing,
  'plugin:http|fetch_cancel_body': nothing,

  'plugin:store|load': resolveRid,
  'plugin:store|get_store': resolveOptionalRid,
  'plugin:store|get': (raw) => {
    const [value, exists] = Array.isArray(raw) ? raw : [];
    return exists === true ? [value, true] : [undefined, false];
  },
  'plugin:store|set': nothing,
  'plugin:store|has': bool,
  'plugin:store|delete': bool,
  'plugin:store|clear': nothing,
  'plugin:store|reset': nothing,
  'plugin:store|keys': resolveStringList,
  'plugin:store|values': list,
  'plugin:store|entries': (raw) =>
    list(raw).filter(
      (item): item is [string, unknown] => Array.isArray(item) && item.length === 2 && typeof item[0] === 'string',
    ),
  'plugin:store|length': (raw) =>
    typeof raw === 'number' && Number.isFinite(raw) ? Math.max(0, Math.min(Math.floor(raw), Number.MAX_SAFE_INTEGER)) : 0,
  'plugin:store|reload': nothing,
  'plugin:store|save': nothing,

  'plugin:opener|open_url': nothing,
  'plugin:opener|open_path': nothing,
  'plugin:opener|reveal_item_in_dir': nothing,

  'plugin:deep-link|get_current': (raw) => (Array.isArray(raw) ? resolveStringList(raw) : null),

  'plugin:event|listen': resolveRid,
  'plugin:event|unlisten': nothing,

  'plugin:secret|set': nothing,
  'plugin:secret|get': (raw) => (typeof raw === 'string' ? raw : null),
  'plugin:secret|delete': nothing,
};

export function isHostCommandName(name: string): name is HostCommandName {
  return Object.prototype.hasOwnProperty.call(RESOLVERS, name);
}

// Checks a raw reply against the command's declared result, dropping what
// does not fit and throwing `HostReplyError` when nothing usable is left.
export function resolveHostResult<C extends HostCommandName>(cmd: C, raw: unknown): HostCommandResult<C> {
  const resolve = RESOLVERS[cmd] as Resolver<C>;
  return resolve(raw, cmd);
}
