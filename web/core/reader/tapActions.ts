// What a tap on the page does: a custom tap-zone cell when those are on,
// else the left, middle or right third, as the view settings say.
import { type PageDirection, type PageTurn, turnForSide } from './pageTurns';
import { cellFor, resolveTapAction, type TapZones } from './settings/tapZones';

export type TapOutcome =
  | { kind: 'turn'; which: PageTurn }
  | { kind: 'chapter'; delta: 1 | -1 }
  | { kind: 'toggleHud' }
  | { kind: 'bookmark' }
  | { kind: 'tts' }
  | { kind: 'none' };

export interface TapInput {
  x: number;
  y: number;
  zone: 'left' | 'center' | 'right';
  onInteractive: boolean;
}

export interface TapContext {
  tapToTurn: boolean;
  swapTapArea: boolean;
  zones: TapZones;
  /** A reflowable book in the scrolled flow. */
  scrolled: boolean;
  dir: PageDirection;
}

const NONE: TapOutcome = { kind: 'none' };

export function tapOutcome(tap: TapInput, context: TapContext): TapOutcome {
  if (tap.onInteractive) return NONE;
  if (context.zones.enabled) {
    // A scrolled page has no top or bottom to aim at: the middle row serves.
    const action = resolveTapAction(context.zones, cellFor(tap.x, context.scrolled ? 0.5 : tap.y));
    switch (action) {
      case 'next':
        return { kind: 'turn', which: turnForSide('right', context.dir) };
      case 'prev':
        return { kind: 'turn', which: turnForSide('left', context.dir) };
      case 'chapterNext':
        return { kind: 'chapter', delta: 1 };
      case 'chapterPrev':
        return { kind: 'chapter', delta: -1 };
      case 'toggleHud':
      case 'bookmark':
      case 'tts':
        return { kind: action };
      case 'none':
        return NONE;
    }
  }
  if (!context.tapToTurn) return NONE;
  if (tap.zone === 'center') return { kind: 'toggleHud' };
  if (context.scrolled) return NONE;
  const side = context.swapTapArea ? (tap.zone === 'left' ? 'right' : 'left') : tap.zone;
  return { kind: 'turn', which: turnForSide(side, context.dir) };
}
