import { renderToString } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { BootSkeleton } from './BootSkeleton';

describe('BootSkeleton', () => {
  // Any word in the outline would be in one language and about one state of
  // the library, and the app's first render could contradict it.
  it('draws the header, content and bottom bar without a word of text', () => {
    const html = renderToString(<BootSkeleton />);
    expect(html.replace(/<[^>]*>/g, '')).toBe('');
    for (const part of ['boot-header', 'boot-main', 'boot-bar']) expect(html).toContain(part);
  });
});
