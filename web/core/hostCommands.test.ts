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

  it('keeps the archive entries whose path is relative and clean, and nothing the host did not promise', () => {
    const paths = ['1.jpg', 'a/2.jpg', '../3.jpg', 'a/./4.jpg', '/5.jpg', 'a\\6.jpg', 'a//7.jpg', '8\u0000.jpg', '', 9];
    const raw = {
      rid: 4,
      encrypted: 'yes',
      entries: [
        ...paths.map((path, index) => ({ index, path, size: 10, encrypted: index === 1 })),
        { index: -1, path: 'x.jpg' },
        { index: 1.5, path: 'y.jpg' },
        { index: 11, path: 'z.jpg', size: -3 },
        'junk',
      ],
    };
    expect(resolveHostResult('plugin:archive|open', raw)).toEqual({
      rid: 4,
      encrypted: false,
      entries: [
        { index: 0, path: '1.jpg', size: 10, encrypted: false },
        { index: 1, path: 'a/2.jpg', size: 10, encrypted: true },
        { index: 11, path: 'z.jpg', size: null, encrypted: false },
      ],
    });
    expect(() => resolveHostResult('plugin:archive|open', { entries: [] })).toThrow(HostReplyError);
  });

  it('keeps the launch files the host can have sent, and nothing that could name a path', () => {
    const raw = [
      { token: 'a1b2', name: 'book.epub', size: 10 },
      { name: 'gone.epub', problem: 'missing' },
      { name: 'x.epub', problem: 'on_fire' },
      { token: '../etc/passwd', name: 'x.epub', size: 1 },
      { token: 'c3', name: 'x.epub', size: -1 },
      { token: 'c4', name: '', size: 1 },
      { path: '/etc/passwd', name: 'passwd' },
      'junk',
    ];
    expect(resolveHostResult('plugin:launch|take_files', raw)).toEqual([
      { token: 'a1b2', name: 'book.epub', size: 10 },
      { name: 'gone.epub', problem: 'missing' },
    ]);
    expect(resolveHostResult('plugin:launch|take_files', null)).toEqual([]);
  });

  it('knows only declared command names', () => {
    expect(isHostCommandName('plugin:store|save')).toBe(true);
    expect(isHostCommandName('plugin:fs|read_file')).toBe(false);
    expect(isHostCommandName('toString')).toBe(false);
  });
});
