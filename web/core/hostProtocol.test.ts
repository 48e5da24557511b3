import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { PROTOCOL_FILE, TS_MODULE_FILE, readProtocol, renderTsModule } from '../../protocol/generate.mjs';
import { isHostCommandName } from './hostCommands';
import { APP_VERSION, HOST_COMMANDS } from './hostProtocol.generated';

describe('the generated protocol module', () => {
  it('matches protocol/host-protocol.json (run `node protocol/generate.mjs` after editing it)', () => {
    expect(readFileSync(TS_MODULE_FILE, 'utf8')).toBe(renderTsModule(readProtocol()));
  });

  it('gives every command of the protocol a resolver, and no other name', () => {
    const names = Object.keys(HOST_COMMANDS);
    expect(names.filter((name) => !isHostCommandName(name))).toEqual([]);
    expect(isHostCommandName('plugin:fs|read_file')).toBe(false);
  });

  it('carries the version npm reports for the package', () => {
    const manifest = JSON.parse(readFileSync(new URL('../../package.json', import.meta.url), 'utf8')) as {
      version: string;
    };
    expect(manifest.version).toBe(APP_VERSION);
  });
});

// The protocol file as parsed JSON, loose enough to break on purpose.
// biome-ignore lint/suspicious/noExplicitAny: each case breaks a different part of the file
type Protocol = Record<string, any>;

describe('readProtocol', () => {
  const dir = mkdtempSync(join(tmpdir(), 'ovra-protocol-'));
  afterAll(() => rmSync(dir, { recursive: true, force: true }));
  const base = JSON.parse(readFileSync(PROTOCOL_FILE, 'utf8')) as Record<string, unknown>;

  function withChange(change: (protocol: Protocol) => void): string {
    const protocol = structuredClone(base);
    change(protocol);
    const file = join(dir, `${Math.random().toString(36).slice(2)}.json`);
    writeFileSync(file, JSON.stringify(protocol));
    return file;
  }

  it.each<[string, (protocol: Protocol) => void, RegExp]>([
    ['an unknown argument kind', (p) => (p.commands['plugin:store|get'].rid = 'integer'), /unknown kind integer/],
    ['a cancellation code outside the list', (p) => (p.cancellationCode = 'aborted'), /cancellationCode/],
    ['a repeated error code', (p) => p.errorCodes.push('io'), /repeats io/],
    ['a byte path outside the bridge prefix', (p) => (p.bytePaths.upload = '/upload'), /bytePaths.upload/],
    ['two names with one identifier', (p) => (p.commands['plugin:http-fetch|send'] = {}), /repeats HttpFetchSend/],
    ['a command name without its plugin', (p) => (p.commands['store|get'] = {}), /not a command name/],
    ['a channel path that is not plain', (p) => (p.byteChannel.pathPrefix = '/b.tes/'), /pathPrefix/],
    ['a flag that is not a byte', (p) => (p.bodyEndFlag = 256), /bodyEndFlag/],
  ])('rejects %s', (_label, change, message) => {
    expect(() => readProtocol(withChange(change))).toThrow(message);
  });
});
