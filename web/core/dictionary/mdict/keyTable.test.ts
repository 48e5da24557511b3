import { describe, expect, it } from 'vitest';
import { KeyTableBuilder } from './keyTable';

describe('KeyTableBuilder', () => {
  it('finds every key, and only it, among thousands sharing hash slots', () => {
    const builder = new KeyTableBuilder(false);
    const keys = Array.from({ length: 5000 }, (_, i) => `Key${i}`);
    for (let i = 0; i < keys.length; i += 1000) builder.addBlock(`${keys.slice(i, i + 1000).join('\0')}\0`);
    const table = builder.build();
    expect(table.count).toBe(5000);
    for (const [i, key] of keys.entries()) {
      expect(table.find(key.toLowerCase())).toEqual([i]);
      expect(table.keyText(i)).toBe(key);
    }
    expect(table.find('key5000')).toEqual([]);
  });

  it('trims keys for lookup but keeps their text, and lists repeats in file order', () => {
    const builder = new KeyTableBuilder(false);
    builder.addBlock(' Apple\u3000\0banana\0');
    builder.addBlock('APPLE\0\0');
    const table = builder.build();
    expect(table.find('apple')).toEqual([0, 2]);
    expect(table.keyText(0)).toBe(' Apple\u3000');
    // An empty key is a key too.
    expect(table.find('')).toEqual([3]);
  });

  it('keeps case apart when told to', () => {
    const builder = new KeyTableBuilder(true);
    builder.addBlock('Apple\0apple\0');
    const table = builder.build();
    expect([table.find('Apple'), table.find('apple'), table.find('APPLE')]).toEqual([[0], [1], []]);
  });
});
