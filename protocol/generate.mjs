// Turns protocol/host-protocol.json into the two declarations that use it:
// a C++ header for the host and a TypeScript module for the page.
//
//   node protocol/generate.mjs              rewrites the committed TypeScript module
//   node protocol/generate.mjs --cpp FILE   writes the C++ header (the host build does this)
//
// Files are only written when their text changes, so builds stay incremental.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const PROTOCOL_FILE = fileURLToPath(new URL('./host-protocol.json', import.meta.url));
export const TS_MODULE_FILE = fileURLToPath(new URL('../web/core/hostProtocol.generated.ts', import.meta.url));

const ARG_KINDS = ['string', 'id', 'object', 'any'];
const NAME = /^[a-z][a-z0-9_]*$/;
const COMMAND = /^plugin:[a-z][a-z-]*\|[a-z][a-z_]*$/;

function fail(message) {
  throw new Error(`host-protocol.json: ${message}`);
}

function text(value, where) {
  if (typeof value !== 'string' || value === '') fail(`${where} must be a non-empty string`);
  return value;
}

function byte(value, where) {
  if (!Number.isInteger(value) || value < 0 || value > 255) fail(`${where} must be a byte`);
  return value;
}

function stringRecord(value, where) {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) fail(`${where} must be an object`);
  return Object.fromEntries(Object.entries(value).map(([key, item]) => [key, text(item, `${where}.${key}`)]));
}

// "plugin:deep-link|get_current" -> "DeepLinkGetCurrent"; "not_allowed" -> "NotAllowed".
export function pascalName(name) {
  return name
    .replace(/^plugin:/, '')
    .split(/[^A-Za-z0-9]+/)
    .filter(Boolean)
    .map((part) => part[0].toUpperCase() + part.slice(1))
    .join('');
}

// "not_allowed" -> "notAllowed".
export function camelName(name) {
  const pascal = pascalName(name);
  return pascal[0].toLowerCase() + pascal.slice(1);
}

function resolveArgs(command, args) {
  if (typeof args !== 'object' || args === null || Array.isArray(args)) fail(`${command} must list its arguments`);
  return Object.entries(args).map(([name, spec]) => {
    if (!/^[a-zA-Z][a-zA-Z0-9]*$/.test(name)) fail(`${command} has an invalid argument name ${name}`);
    const optional = typeof spec === 'string' && spec.endsWith('?');
    const kind = optional ? spec.slice(0, -1) : spec;
    if (!ARG_KINDS.includes(kind)) fail(`${command}.${name} has unknown kind ${spec}`);
    return { name, kind, optional };
  });
}

function unique(names, where) {
  const seen = new Set();
  for (const name of names) {
    if (seen.has(name)) fail(`${where} repeats ${name}`);
    seen.add(name);
  }
}

// Reads and checks the protocol file; every generator works from this.
export function readProtocol(file = PROTOCOL_FILE) {
  const raw = JSON.parse(readFileSync(file, 'utf8'));
  const app = stringRecord(raw.app, 'app');
  for (const key of ['id', 'version', 'scheme', 'host']) text(app[key], `app.${key}`);

  const errorCodes = raw.errorCodes;
  if (!Array.isArray(errorCodes) || errorCodes.length === 0) fail('errorCodes must list the codes');
  for (const code of errorCodes) if (!NAME.test(code)) fail(`error code ${code} is not snake_case`);
  unique(errorCodes, 'errorCodes');
  if (!errorCodes.includes(raw.cancellationCode)) fail('cancellationCode must be one of errorCodes');

  const bytePaths = stringRecord(raw.bytePaths, 'bytePaths');
  for (const key of ['blob', 'upload']) {
    if (!bytePaths[key]?.startsWith(bytePaths.prefix)) fail(`bytePaths.${key} must start with bytePaths.prefix`);
  }

  const commands = Object.entries(raw.commands ?? {}).map(([name, args]) => {
    if (!COMMAND.test(name)) fail(`${name} is not a command name`);
    return { name, id: pascalName(name), args: resolveArgs(name, args) };
  });
  if (commands.length === 0) fail('commands must list the commands');
  unique(
    commands.map((command) => command.id),
    'the command identifiers',
  );

  const bookFileTypes = Object.entries(raw.bookFileTypes ?? {}).map(([extension, mimeTypes]) => {
    if (!/^[a-z0-9]+$/.test(extension)) fail(`bookFileTypes: ${extension} is not a plain extension`);
    if (!Array.isArray(mimeTypes) || mimeTypes.length === 0) fail(`bookFileTypes.${extension} must list media types`);
    for (const type of mimeTypes) {
      if (!/^[a-z]+\/[a-z0-9.+-]+$/.test(type)) fail(`bookFileTypes.${extension} has an invalid media type ${type}`);
    }
    return { extension, mimeTypes };
  });
  if (bookFileTypes.length === 0) fail('bookFileTypes must list the book files');

  const launchFileProblems = raw.launchFileProblems;
  if (!Array.isArray(launchFileProblems) || launchFileProblems.length === 0) fail('launchFileProblems must be a list');
  for (const problem of launchFileProblems)
    if (!NAME.test(problem)) fail(`launch problem ${problem} is not snake_case`);
  unique(launchFileProblems, 'launchFileProblems');

  const channel = raw.byteChannel ?? {};
  const defaults = raw.buildSettingDefaults ?? {};
  for (const [key, value] of Object.entries(defaults)) {
    if (typeof value !== 'string') fail(`buildSettingDefaults.${key} must be a string`);
  }
  return {
    app: { ...app, origin: `${app.scheme}://${app.host}` },
    bridge: {
      tagField: text(raw.bridge?.tagField, 'bridge.tagField'),
      kinds: stringRecord(raw.bridge?.kinds, 'bridge.kinds'),
      fields: stringRecord(raw.bridge?.fields, 'bridge.fields'),
    },
    events: stringRecord(raw.events, 'events'),
    errorCodes,
    cancellationCode: raw.cancellationCode,
    bytePaths,
    bodyEndFlag: byte(raw.bodyEndFlag, 'bodyEndFlag'),
    byteChannel: {
      // Plain letters and slashes: the page puts it into a pattern as it is.
      pathPrefix: /^\/([a-z]+\/)+$/.test(channel.pathPrefix)
        ? channel.pathPrefix
        : fail('byteChannel.pathPrefix must be /letters/'),
      tokenLength: byte(channel.tokenLength, 'byteChannel.tokenLength'),
      found: byte(channel.found, 'byteChannel.found'),
      missing: byte(channel.missing, 'byteChannel.missing'),
    },
    commands,
    bookFileTypes,
    launchFileProblems,
    buildSettingDefaults: defaults,
  };
}

const HEADER_NOTE = 'Generated by protocol/generate.mjs from protocol/host-protocol.json; edit that file instead.';

const cppString = (value) => JSON.stringify(value);
const cppConstant = (name, value) => `inline constexpr std::string_view ${name} = ${cppString(value)};`;
const cppRecord = (record) => Object.entries(record).map(([key, value]) => cppConstant(`k${pascalName(key)}`, value));

export function renderCppHeader(p) {
  const kindName = (kind) => pascalName(kind);
  const argLists = p.commands
    .filter((command) => command.args.length > 0)
    .map((command) => {
      const fields = command.args
        .map((arg) => `{${cppString(arg.name)}, ArgKind::${kindName(arg.kind)}, ${!arg.optional}}`)
        .join(', ');
      return `inline constexpr ArgField k${command.id}Args[] = {${fields}};`;
    });
  const entries = p.commands.map((command) => {
    const args = command.args.length > 0 ? `k${command.id}Args` : '{}';
    return `    {Command::${command.id}, ${cppString(command.name)}, ${args}},`;
  });
  return `// ${HEADER_NOTE}
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ovra::protocol {

${cppConstant('kAppId', p.app.id)}
${cppConstant('kVersion', p.app.version)}
${cppConstant('kAppScheme', p.app.scheme)}
${cppConstant('kAppHost', p.app.host)}
${cppConstant('kAppOrigin', p.app.origin)}

// Paths on the app's scheme that carry bytes instead of assets.
${cppConstant('kBridgePathPrefix', p.bytePaths.prefix)}
${cppConstant('kBlobPathPrefix', p.bytePaths.blob)}
${cppConstant('kUploadPath', p.bytePaths.upload)}

// The flag byte after each body chunk; this value ends the body.
inline constexpr std::uint8_t kBodyEndFlag = ${p.bodyEndFlag};

// The byte channel's frame: the token as sent, one status byte, the bytes.
namespace byte_channel {
${cppConstant('kPathPrefix', p.byteChannel.pathPrefix)}
inline constexpr std::size_t kTokenLength = ${p.byteChannel.tokenLength};
inline constexpr std::uint8_t kFound = ${p.byteChannel.found};
inline constexpr std::uint8_t kMissing = ${p.byteChannel.missing};
}  // namespace byte_channel

// The window messages between the page and the bridge script.
namespace bridge {
${cppConstant('kTagField', p.bridge.tagField)}
namespace kind {
${cppRecord(p.bridge.kinds).join('\n')}
}  // namespace kind
namespace field {
${cppRecord(p.bridge.fields).join('\n')}
}  // namespace field
}  // namespace bridge

// Events the host emits to the page.
namespace event {
${cppRecord(p.events).join('\n')}
}  // namespace event

// The files the library imports, by extension, with the media types the
// desktop knows them by.
struct BookFileType {
  std::string_view extension;
  std::span<const std::string_view> mime_types;
};
${p.bookFileTypes.map((type, i) => `inline constexpr std::string_view kBookFileMimeTypes${i}[] = {${type.mimeTypes.map(cppString).join(', ')}};`).join('\n')}
inline constexpr BookFileType kBookFileTypes[] = {
${p.bookFileTypes.map((type, i) => `    {${cppString(type.extension)}, kBookFileMimeTypes${i}},`).join('\n')}
};

// Why a file named on the command line is not offered to the page.
enum class LaunchFileProblem {
${p.launchFileProblems.map((problem) => `  ${pascalName(problem)},`).join('\n')}
};

// The names sent to the page, indexed by LaunchFileProblem.
inline constexpr std::array<std::string_view, ${p.launchFileProblems.length}> kLaunchFileProblemNames = {
${p.launchFileProblems.map((problem) => `    ${cppString(problem)},`).join('\n')}
};

enum class ErrorCode {
${p.errorCodes.map((code) => `  ${pascalName(code)},`).join('\n')}
};

// The stable names sent to the page, indexed by ErrorCode.
inline constexpr std::array<std::string_view, ${p.errorCodes.length}> kErrorCodeNames = {
${p.errorCodes.map((code) => `    ${cppString(code)},`).join('\n')}
};

// The code of a request the page or the host called off.
inline constexpr ErrorCode kCancellationCode = ErrorCode::${pascalName(p.cancellationCode)};

// Id is a non-negative integer (resource and listener ids).
enum class ArgKind { ${ARG_KINDS.map(kindName).join(', ')} };

// A top-level argument. An optional one may be absent or null.
struct ArgField {
  const char* name;
  ArgKind kind;
  bool required;
};

enum class Command {
${p.commands.map((command) => `  ${command.id},`).join('\n')}
};

inline constexpr std::size_t kCommandCount = ${p.commands.length};

struct CommandEntry {
  Command command;
  std::string_view name;
  std::span<const ArgField> args;
};

${argLists.join('\n')}

// Indexed by Command.
inline constexpr std::array<CommandEntry, kCommandCount> kCommands = {{
${entries.join('\n')}
}};

constexpr std::size_t command_index(Command command) { return static_cast<std::size_t>(command); }
constexpr std::string_view command_name(Command command) { return kCommands[command_index(command)].name; }

constexpr bool commands_follow_enum_order() {
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    if (command_index(kCommands[i].command) != i) return false;
  }
  return true;
}
static_assert(commands_follow_enum_order());

namespace build_setting_defaults {
${cppRecord(p.buildSettingDefaults).join('\n')}
}  // namespace build_setting_defaults

}  // namespace ovra::protocol
`;
}

const ts = (value) => (typeof value === 'string' && !/['\\\n]/.test(value) ? `'${value}'` : JSON.stringify(value));
const tsRecord = (record, indent = '  ') =>
  `{\n${Object.entries(record)
    .map(([key, value]) => `${indent}${key}: ${ts(value)},`)
    .join('\n')}\n}`;

export function renderTsModule(p) {
  const commands = p.commands.map((command) => {
    const args = command.args.map((arg) => `${arg.name}: { kind: ${ts(arg.kind)}, optional: ${arg.optional} }`);
    const line = `  ${ts(command.name)}: {${args.length > 0 ? ` ${args.join(', ')} ` : ''}},`;
    // Laid out as the project's formatter would (120 columns), so formatting
    // the tree never makes the committed copy stale.
    if (line.length <= 120) return line;
    return `  ${ts(command.name)}: {\n${args.map((arg) => `    ${arg},`).join('\n')}\n  },`;
  });
  return `// ${HEADER_NOTE}
// Regenerate with \`node protocol/generate.mjs\`; a unit test fails while this file is stale.

export const APP_ID = ${ts(p.app.id)};
export const APP_VERSION = ${ts(p.app.version)};
export const APP_ORIGIN = ${ts(p.app.origin)};

// Paths on the app's scheme that carry bytes instead of assets.
export const BRIDGE_PATHS = ${tsRecord(p.bytePaths)} as const;

// The flag byte after each body chunk; this value ends the body.
export const BODY_END_FLAG = ${p.bodyEndFlag};

// The byte channel's frame: the token as sent, one status byte, the bytes.
export const BYTE_CHANNEL = ${tsRecord(p.byteChannel)} as const;

// The window messages between the page and the bridge script.
export const BRIDGE_TAG = ${ts(p.bridge.tagField)};
export const BRIDGE_KINDS = ${tsRecord(p.bridge.kinds)} as const;
export const BRIDGE_FIELDS = ${tsRecord(p.bridge.fields)} as const;

// Events the host emits to the page.
export const HOST_EVENTS = ${tsRecord(p.events)} as const;

// The files the library imports, by extension, with the media types the
// desktop knows them by.
export const BOOK_FILE_TYPES = {
${p.bookFileTypes.map((type) => `  ${type.extension}: [${type.mimeTypes.map(ts).join(', ')}],`).join('\n')}
} as const;

// Why a file named on the command line is not offered to the page.
export const LAUNCH_FILE_PROBLEMS = [${p.launchFileProblems.map(ts).join(', ')}] as const;
export type LaunchFileProblem = (typeof LAUNCH_FILE_PROBLEMS)[number];

export const HOST_ERROR_CODES = ${tsRecord(Object.fromEntries(p.errorCodes.map((code) => [camelName(code), code])))} as const;
export type HostErrorCode = (typeof HOST_ERROR_CODES)[keyof typeof HOST_ERROR_CODES];

// The code of a request the page or the host called off.
export const HOST_CANCELLED_CODE = ${ts(p.cancellationCode)} satisfies HostErrorCode;

export type HostArgKind = ${ARG_KINDS.map(ts).join(' | ')};

// Every command with its arguments, as the host checks them.
export const HOST_COMMANDS = {
${commands.join('\n')}
} as const;

export type HostCommandName = keyof typeof HOST_COMMANDS;

// The commands by name, for callers.
export const HostCommand = {
${p.commands.map((command) => `  ${command.id}: ${ts(command.name)},`).join('\n')}
} as const satisfies Record<string, HostCommandName>;

export const BUILD_SETTING_DEFAULTS = ${tsRecord(p.buildSettingDefaults)} as const;
`;
}

function writeIfChanged(file, contents) {
  let current = null;
  try {
    current = readFileSync(file, 'utf8');
  } catch {
    // Not written yet.
  }
  if (current === contents) return;
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, contents);
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const protocol = readProtocol();
  const cppIndex = process.argv.indexOf('--cpp');
  if (cppIndex > 0) {
    const out = process.argv[cppIndex + 1];
    if (!out) throw new Error('--cpp needs a file name');
    writeIfChanged(out, renderCppHeader(protocol));
  } else {
    writeIfChanged(TS_MODULE_FILE, renderTsModule(protocol));
  }
}
