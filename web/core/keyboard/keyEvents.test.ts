import { describe, expect, it } from 'vitest';
import { shouldIgnoreKeyPress, type KeyEventLike } from './keyEvents';

describe('shouldIgnoreKeyPress', () => {
  const body = { tagName: 'BODY', isContentEditable: false };
  it.each<[string, KeyEventLike, boolean]>([
    ['a plain press on the page', { key: 'n', keyCode: 78, target: body }, false],
    ['during composition', { key: 'n', isComposing: true, target: body }, true],
    ['keyCode 229 from an input method', { key: 'n', keyCode: 229, target: body }, true],
    ['the Process key', { key: 'Process', target: body }, true],
    ['a dead key', { key: 'Dead', target: body }, true],
    ['typing in an input', { key: 'n', target: { tagName: 'INPUT' } }, true],
    ['typing in a text area', { key: 'n', target: { tagName: 'textarea' } }, true],
    ['in a selection list', { key: 'n', target: { tagName: 'SELECT' } }, true],
    ['in editable content', { key: 'n', target: { tagName: 'DIV', isContentEditable: true } }, true],
    ['no target', { key: 'n' }, false],
  ])('%s', (_name, event, ignored) => {
    expect(shouldIgnoreKeyPress(event)).toBe(ignored);
  });
});
