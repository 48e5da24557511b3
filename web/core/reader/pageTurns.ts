// Which way a key or a tap on one side of the page turns it. A book that
// progresses right to left turns forward from its left edge, so the sides
// and the arrow keys follow the book's direction, never the interface's.

export type PageTurn = 'next' | 'prev';
export type PageSide = 'left' | 'right';
export type PageDirection = 'ltr' | 'rtl';

export function turnForSide(side: PageSide, dir: PageDirection): PageTurn {
  return (side === 'right') === (dir === 'ltr') ? 'next' : 'prev';
}

export interface PageKeyPress {
  key: string;
  shiftKey?: boolean;
  ctrlKey?: boolean;
  altKey?: boolean;
  metaKey?: boolean;
}

/**
 * The page turn a key asks for, or null. The arrows turn towards their side;
 * Page Down and Space go forward, Page Up and Shift+Space back, whatever the
 * direction. Chords with Ctrl, Alt or Meta belong to the browser and to the
 * app's commands.
 */
export function pageTurnForKey(press: PageKeyPress, dir: PageDirection): PageTurn | null {
  if (press.ctrlKey || press.altKey || press.metaKey) return null;
  switch (press.key) {
    case 'ArrowLeft':
      return press.shiftKey ? null : turnForSide('left', dir);
    case 'ArrowRight':
      return press.shiftKey ? null : turnForSide('right', dir);
    case 'PageDown':
      return 'next';
    case 'PageUp':
      return 'prev';
    case ' ':
      return press.shiftKey ? 'prev' : 'next';
    default:
      return null;
  }
}
