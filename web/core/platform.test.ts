import { describe, expect, it } from 'vitest';
import { apiBase, apiUrl, detectOs, normalizeApiBase } from './platform';

describe('detectOs', () => {
  it.each([
    ['Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit/605.1.15', 'ipados'],
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15', 'ios'],
    ['Mozilla/5.0 (iPod touch; CPU iPhone OS 12_0 like Mac OS X)', 'ios'],
    ['Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36', 'android'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15', 'macos'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36', 'windows'],
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)', 'linux'],
    ['Mozilla/5.0 (X11; FreeBSD amd64)', 'unknown'],
    ['', 'unknown'],
    [undefined, 'unknown'],
  ])('%s → %s', (ua, os) => {
    expect(detectOs(ua)).toBe(os);
  });
});

describe('web service origin', () => {
  it.each([
    ['https://svc.example/', 'https://svc.example'],
    ['https://svc.example:8443/some/path?q', 'https://svc.example:8443'],
    ['  http://127.0.0.1:8787 ', 'http://127.0.0.1:8787'],
    ['ftp://svc.example', ''],
    ['svc.example', ''],
    ['', ''],
    [42, ''],
  ])('normalizeApiBase(%j) → %j', (raw, expected) => {
    expect(normalizeApiBase(raw)).toBe(expected);
  });

  it('joins the origin and a path with exactly one slash', () => {
    expect(apiUrl('/api/translate')).toBe(`${apiBase}/api/translate`);
    expect(apiUrl('sync/replicas')).toBe(`${apiBase}/sync/replicas`);
  });
});
