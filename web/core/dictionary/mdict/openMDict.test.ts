import { describe, expect, it } from 'vitest';
import { deflateSync } from 'node:zlib';
import { type MDictFixtureEntry, type MDictFixtureOptions, buildMDict, encodeBlock } from '../fixtures/mdict';
import { MDictError } from './mdictError';
import { type MDictDictionary, openMDict, probeMDict } from './openMDict';

const blob = (bytes: Uint8Array): Blob => new Blob([bytes as Uint8Array<ArrayBuffer>]);
const open = (entries: readonly MDictFixtureEntry[], options: MDictFixtureOptions = {}): Promise<MDictDictionary> =>
  openMDict(blob(buildMDict(entries, options)));

async function failure(promise: Promise<unknown>): Promise<MDictError> {
  const error = await promise.then(
    () => undefined,
    (e: unknown) => e,
  );
  expect(error).toBeInstanceOf(MDictError);
  return error as MDictError;
}

/** Enough entries for several key and record blocks. */
function vocabulary(pairs: ReadonlyArray<[string, string]>): MDictFixtureEntry[] {
  const filler = Array.from({ length: 40 }, (_, i) => ({ key: `filler${i}`, record: `<p>filler ${i}</p>` }));
  return [...pairs.map(([key, record]) => ({ key, record })), ...filler];
}

describe('openMDict', () => {
  // Small blocks, so keys and records spread over many; one record block is LZO.
  const layout: MDictFixtureOptions = {
    entriesPerKeyBlock: 5,
    entriesPerRecordBlock: 3,
    recordCompression: (block) => (block === 1 ? 'lzo' : block === 2 ? 'stored' : 'zlib'),
  };
  it.each<[string, MDictFixtureOptions, Array<[string, string]>]>([
    [
      'v2 UTF-8',
      { version: '2.0', encoding: 'UTF-8' },
      [
        ['Straße', '<b>street</b>'],
        ['café', 'coffee house'],
      ],
    ],
    [
      'v1 UTF-8',
      { version: '1.2', encoding: 'UTF-8' },
      [
        ['Straße', '<b>street</b>'],
        ['café', 'coffee house'],
      ],
    ],
    [
      'v2 UTF-16',
      { version: '2.0', encoding: 'UTF-16' },
      [
        ['日本語', '<i>Japanese</i>'],
        ['Ωmega', 'last'],
      ],
    ],
    [
      'v1 UTF-16',
      { version: '1.2', encoding: 'utf-16' },
      [
        ['日本語', '<i>Japanese</i>'],
        ['Ωmega', 'last'],
      ],
    ],
    [
      'v2 GBK',
      { version: '2.0', encoding: 'GBK' },
      [
        ['你好', '<b>hello</b> 问候'],
        ['中文', 'Chinese'],
      ],
    ],
    [
      'v1 GB2312',
      { version: '1.2', encoding: 'GB2312' },
      [
        ['你好', '<b>hello</b> 问候'],
        ['中文', 'Chinese'],
      ],
    ],
    [
      'v2 Big5',
      { version: '2.0', encoding: 'BIG5' },
      [
        ['漢字', '<b>繁體</b>'],
        ['中文', 'Chinese'],
      ],
    ],
    [
      'v2 scrambled key index',
      { encrypted: '2' },
      [
        ['apple', 'fruit'],
        ['Éclair', 'pastry'],
      ],
    ],
    [
      'v2 LZO key blocks',
      { keyCompression: 'lzo' },
      [
        ['apple', 'fruit'],
        ['Éclair', 'pastry'],
      ],
    ],
    [
      'v1 stored key blocks',
      { version: '1.2', keyCompression: 'stored' },
      [
        ['apple', 'fruit'],
        ['Éclair', 'pastry'],
      ],
    ],
  ])('reads %s', async (_, options, pairs) => {
    const dict = await open(vocabulary(pairs), { ...layout, ...options });
    for (const [key, text] of pairs) {
      expect(await dict.lookup(key)).toEqual([{ word: key, text }]);
      // Keys are trimmed and found whatever their case.
      const otherCase = key === key.toLowerCase() ? key.toUpperCase() : key.toLowerCase();
      expect(await dict.lookup(` ${otherCase} `)).toEqual([{ word: key, text }]);
    }
    expect(await dict.lookup('filler33')).toEqual([{ word: 'filler33', text: '<p>filler 33</p>' }]);
    expect(await dict.lookup('missing')).toEqual([]);
    expect(dict.entryCount).toBe(pairs.length + 40);
  });

  it('returns every entry under a key, and keeps case apart when the dictionary says so', async () => {
    const entries = vocabulary([
      ['bank', 'river side'],
      ['Bank', 'money house'],
      ['bank', 'to tilt'],
    ]);
    const folded = await open(entries);
    expect((await folded.lookup('BANK')).map((item) => item.text)).toEqual(['river side', 'money house', 'to tilt']);
    const exact = await open(entries, { keyCaseSensitive: true });
    expect((await exact.lookup('Bank')).map((item) => item.text)).toEqual(['money house']);
    expect(await exact.lookup('BANK')).toEqual([]);
  });

  it('drops trailing NULs and line breaks from entry text', async () => {
    const dict = await open(vocabulary([['word', 'text\r\n\r\n\0\0']]));
    expect(await dict.lookup('word')).toEqual([{ word: 'word', text: 'text' }]);
  });

  it('follows @@@LINK= redirects at most five deep', async () => {
    const chain = (n: number): Array<[string, string]> => [
      ...Array.from({ length: n }, (_, i): [string, string] => [`hop${i}`, `@@@LINK= hop${i + 1}\r\n`]),
      [`hop${n}`, 'arrived'],
    ];
    const five = await open(
      vocabulary([...chain(5), ['loop', '@@@LINK=loop'], ['colour', '@@@LINK=color'], ['color', 'a hue']]),
    );
    expect(await five.lookup('hop0')).toEqual([{ word: 'hop5', text: 'arrived' }]);
    expect(await five.lookup('colour')).toEqual([{ word: 'color', text: 'a hue' }]);
    expect(await five.lookup('loop')).toEqual([]);
    const six = await open(vocabulary(chain(6)));
    expect(await six.lookup('hop0')).toEqual([]);
    expect(await six.lookup('hop1')).toEqual([{ word: 'hop6', text: 'arrived' }]);
  });

  it('substitutes styles marked with grave accents', async () => {
    const styleSheet = '1\n<b>\n</b>\n2\n<i class="ex">\n</i>';
    const dict = await open(
      vocabulary([
        ['styled', 'plain `1`bold`2`example'],
        ['unstyled', 'no markers'],
      ]),
      { styleSheet },
    );
    expect((await dict.lookup('styled'))[0]?.text).toBe('plain <b>bold</b><i class="ex">example</i>');
    expect((await dict.lookup('unstyled'))[0]?.text).toBe('no markers');
    expect(dict.styleSheet).toBe(styleSheet);
  });

  it('names itself from the header title, else the file name', async () => {
    const titled = await open(vocabulary([]), { title: ' Oxford & "Co" ', description: 'About <it>' });
    expect([titled.name, titled.attribution, titled.description]).toEqual([
      'Oxford & "Co"',
      'Oxford & "Co"',
      'About <it>',
    ]);
    // Numeric references are decoded, and "&amp;" only last, so it never starts another entity.
    const raw = await open(vocabulary([]), {
      headerText: '<Dictionary GeneratedByEngineVersion="2.0" Title="&#x263A;&#65; &amp;lt;"/>\0\0',
    });
    expect(raw.name).toBe('☺A &lt;');
    const file = new File([buildMDict(vocabulary([]), { title: '' }) as Uint8Array<ArrayBuffer>], 'Collins.mdx');
    expect((await openMDict(file)).name).toBe('Collins');
  });
});

describe('MDict resources', () => {
  const png = Uint8Array.of(0x89, 0x50, 0x4e, 0x47, 1, 2, 3);
  const css = new TextEncoder().encode('b { color: red }');
  const mdd = (options: MDictFixtureOptions = {}): Uint8Array =>
    buildMDict(
      [
        { key: '\\img\\cat.png', record: png },
        { key: 'style.css', record: css },
      ],
      { resource: true, entriesPerRecordBlock: 1, ...options },
    );

  it.each([
    ['/img/cat.png', png],
    ['img\\cat.png', png],
    ['IMG/Cat.PNG', png],
    ['\\style.css', css],
    ['style.css', css],
    ['img/dog.png', undefined],
  ])('reads %j', async (path, bytes) => {
    // The header claims UTF-8; resource keys are UTF-16LE all the same.
    const dict = await openMDict(blob(buildMDict(vocabulary([]))), blob(mdd({ encoding: 'UTF-8' })));
    expect(await dict.readResource(path)).toEqual(bytes);
  });

  it('ignores a resource file that does not open', async () => {
    const broken = mdd().subarray(0, 200);
    const dict = await openMDict(blob(buildMDict(vocabulary([['word', 'text']]))), blob(broken));
    expect(await dict.readResource('/img/cat.png')).toBeUndefined();
    expect(await dict.lookup('word')).toHaveLength(1);
  });
});

describe('MDict headers', () => {
  it.each<[string, MDictFixtureOptions, string | undefined, string | undefined]>([
    ['Encrypted 2 (scrambled index)', { encrypted: '2' }, undefined, undefined],
    ['Encrypted "No"', { encrypted: 'No' }, undefined, undefined],
    ['Encrypted "false"', { encrypted: 'false' }, undefined, undefined],
    ['Encrypted empty', { encrypted: '' }, undefined, undefined],
    ['Encrypted 1', { encrypted: '1' }, 'encrypted-record', 'record-level (purchaser-key) encryption is not supported'],
    ['Encrypted 3', { encrypted: '3' }, 'encrypted-record', 'purchaser-key'],
    ['Encrypted "Yes"', { encrypted: 'Yes' }, 'encrypted-record', 'purchaser-key'],
    ['Encrypted "true"', { encrypted: 'true' }, 'encrypted-record', 'purchaser-key'],
    ['Encrypted "maybe"', { encrypted: 'maybe' }, 'header', 'unrecognised Encrypted value "maybe"'],
    ['version 3', { version: '3.0' }, 'version', 'MDict v3.x is not supported (need v1.2 or v2.x)'],
    ['no MDict attributes', { headerText: '<Library Name="x"/>' }, 'header', 'not an MDict header'],
  ])('%s', async (_, options, code, message) => {
    const opening = open(vocabulary([['word', 'text']]), options);
    if (!code) {
      expect(await (await opening).lookup('word')).toHaveLength(1);
      return;
    }
    const error = await failure(opening);
    expect([error.code, error.message]).toEqual([code, expect.stringContaining(message ?? '')]);
  });

  it('probes only the header', async () => {
    const bytes = buildMDict(vocabulary([]), { title: ' Probe Me ' });
    // Everything after the header is cut away: the probe must not need it.
    const headerEnd = 4 + new DataView(bytes.buffer).getUint32(0) + 4;
    expect(await probeMDict(blob(bytes.subarray(0, headerEnd)))).toBe('Probe Me');
    const v3 = await failure(probeMDict(blob(buildMDict([], { version: '3.0' }))));
    expect(v3.message).toBe('MDict v3.x is not supported');
  });
});

describe('openMDict on hostile files', () => {
  const entries = vocabulary([['word', 'text']]);
  const good = buildMDict(entries, { entriesPerKeyBlock: 8, entriesPerRecordBlock: 8 });

  it('fails with an MDict error wherever the file is cut', async () => {
    const cuts = [
      0,
      3,
      10,
      100,
      ...Array.from({ length: 24 }, (_, i) => Math.floor(((i + 1) * good.length) / 25)),
      good.length - 1,
    ];
    for (const cut of cuts) {
      const error = await failure(openMDict(blob(good.subarray(0, cut))));
      expect(['truncated', 'header'], `cut at ${cut}: ${error.message}`).toContain(error.code);
    }
  });

  const patchNumber = (bytes: Uint8Array, at: number, value: number): Uint8Array => {
    const copy = bytes.slice();
    new DataView(copy.buffer).setBigUint64(at, BigInt(value));
    return copy;
  };
  const keySection = 4 + new DataView(good.buffer).getUint32(0) + 4;
  // Four megabytes of zeros in a few kilobytes, declared as a thousand bytes.
  const bomb = Uint8Array.of(2, 0, 0, 0, 0, 0, 0, 0, ...deflateSync(new Uint8Array(4 * 1024 * 1024)));

  it.each<[string, () => Uint8Array, string, string]>([
    [
      'an absurd header length',
      () => Uint8Array.of(0x7f, 0xff, 0xff, 0xff, ...good.subarray(4, 200)),
      'header',
      'MDict header declares an implausible size',
    ],
    [
      'an absurd key index size',
      () => patchNumber(good, keySection + 24, 300 * 1024 * 1024),
      'compression',
      'MDict key index declares an implausible size',
    ],
    [
      'a key-block count past the key index',
      () => patchNumber(good, keySection, 1000),
      'truncated',
      'key-block count exceeds the key-info buffer',
    ],
  ])('refuses %s at opening', async (_, make, code, message) => {
    const error = await failure(openMDict(blob(make())));
    expect([error.code, error.message]).toEqual([code, message]);
  });

  it.each<[string, MDictFixtureOptions['tamperRecordBlock'], string]>([
    ['a zip bomb', () => ({ block: bomb, declaredSize: 1000 }), 'zlib block expands beyond its declared size'],
    [
      'an absurd declared block size',
      (_, block) => ({ block, declaredSize: 100 * 1024 * 1024 }),
      'MDict block declares an implausible decompressed size',
    ],
    [
      'an unknown compression type',
      (_, block) => ({ block: Uint8Array.of(7, 0, 0, 0, ...block.subarray(4)), declaredSize: 10 }),
      'unknown MDict block compression type 7',
    ],
    [
      'an LZO block that overruns',
      () => ({ block: encodeBlock(new Uint8Array(100), 'lzo').subarray(0, 12), declaredSize: 100 }),
      'LZO stream overrun',
    ],
    [
      'a zlib block shorter than declared',
      () => ({ block: encodeBlock(new Uint8Array(100), 'zlib'), declaredSize: 5000 }),
      'zlib block ended before its declared size',
    ],
  ])('fails on %s with a compression error', async (_, tamperRecordBlock, message) => {
    const bytes = buildMDict(entries, { entriesPerRecordBlock: 8, tamperRecordBlock });
    const error = await failure(openMDict(blob(bytes)).then((dict) => dict.lookup('word')));
    expect([error.code, error.message]).toEqual(['compression', message]);
  });
});
