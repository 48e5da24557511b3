import { describe, expect, it } from 'vitest';
import { HostReplyError, isHostCommandName, resolveHostResult } from './hostCommands';

describe('resolveHostResult', () => {
  it('keeps a well-formed HTTP response and drops malformed headers', () => {
    const raw = {
      status: 200,
      statusText: 'OK',
      url: 'https://svc.example/a',
      headers: [['content-type', 'text/plain'], ['x-bad', 7], 'junk', ['only-name']],
      rid: 3,
      extra: 'dropped',
    };
    expect(resolveHostResult('plugin:http|fetch_send', raw)).toEqual({
      status: 200,
      statusText: 'OK',
      url: 'https://svc.example/a',
      headers: [['content-type', 'text/plain']],
      rid: 3,
    });
  });

  it.each([
    ['plugin:http|fetch', -1],
    ['plugin:http|fetch', 1.5],
    ['plugin:http|fetch', '4'],
    ['plugin:http|fetch_send', { status: 99, rid: 1 }],
    ['plugin:http|fetch_send', { status: 200 }],
    ['plugin:http|fetch_read_body', { blob: '../../etc/passwd' }],
    ['plugin:http|fetch_read_body', [1, 2, 0]],
    ['plugin:store|load', null],
    ['plugin:event|listen', undefined],
  ] as const)('%s rejects %j', (cmd, raw) => {
    expect(() => resolveHostResult(cmd, raw)).toThrow(HostReplyError);
  });

  it.each([
    ['plugin:store|get', ['v', true], ['v', true]],
    ['plugin:store|get', [null, false], [undefined, false]],
    ['plugin:store|get', 'garbage', [undefined, false]],
    ['plugin:store|get_store', null, null],
    ['plugin:store|keys', ['a', 1, 'b'], ['a', 'b']],
    ['plugin:store|entries', [['a', 1], ['b'], [2, 3]], [['a', 1]]],
    ['plugin:store|length', -4, 0],
    ['plugin:store|length', 2.7, 2],
    ['plugin:store|has', 'yes', false],
    ['plugin:deep-link|get_current', null, null],
    ['plugin:deep-link|get_current', ['ovra://a', 5], ['ovra://a']],
    ['plugin:secret|get', 12, null],
  ] as const)('%s coerces %j to %j', (cmd, raw, expected) => {
    expect(resolveHostResult(cmd, raw)).toEqual(expected);
  });

  it('knows only declared command names', () => {
    expect(isHostCommandName('plugin:store|save')).toBe(true);
    expect(isHostCommandName('plugin:fs|read_file')).toBe(false);
    expect(isHostCommandName('toString')).toBe(false);
  });
});
