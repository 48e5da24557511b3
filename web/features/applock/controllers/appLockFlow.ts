// The steps of setting, changing and turning off the PIN on the app-lock
// page, as a pure transition; the page performs the effects it names.

import type { MessageKey } from '../../../i18n';

export type AppLockStep = 'menu' | 'enter-new' | 'confirm-new' | 'verify-change' | 'verify-disable';

export interface AppLockFlowState {
  step: AppLockStep;
  // The new PIN waiting for confirmation.
  pending?: string;
  notice?: 'applock.mismatch' | 'applock.wrong' | 'applock.failed';
}

export type AppLockEffect = 'none' | 'store-pin' | 'remove-pin';

export interface AppLockTransition {
  state: AppLockFlowState;
  effect: AppLockEffect;
  // The flow is over: return to the settings.
  finished: boolean;
}

export const APPLOCK_PROMPTS: Record<AppLockStep, { titleKey: MessageKey; promptKey?: MessageKey }> = {
  menu: { titleKey: 'settings.applock' },
  'enter-new': { titleKey: 'applock.setTitle', promptKey: 'applock.enterNew' },
  'confirm-new': { titleKey: 'applock.setTitle', promptKey: 'applock.confirm' },
  'verify-change': { titleKey: 'applock.change', promptKey: 'applock.enterCurrent' },
  'verify-disable': { titleKey: 'applock.disable', promptKey: 'applock.enterCurrent' },
};

export function initialAppLockState(pinSet: boolean): AppLockFlowState {
  return { step: pinSet ? 'menu' : 'enter-new' };
}

const stay = (state: AppLockFlowState): AppLockTransition => ({ state, effect: 'none', finished: false });

// `verified` is the result of checking the PIN against the stored one; it is
// only consulted in the two verify steps.
export function appLockPinEntered(state: AppLockFlowState, pin: string, verified: boolean): AppLockTransition {
  switch (state.step) {
    case 'enter-new':
      return stay({ step: 'confirm-new', pending: pin });
    case 'confirm-new':
      if (pin === state.pending) return { state: { step: 'menu' }, effect: 'store-pin', finished: true };
      return stay({ step: 'enter-new', notice: 'applock.mismatch' });
    case 'verify-change':
      return verified ? stay({ step: 'enter-new' }) : stay({ step: 'verify-change', notice: 'applock.wrong' });
    case 'verify-disable':
      if (verified) return { state: { step: 'menu' }, effect: 'remove-pin', finished: true };
      return stay({ step: 'verify-disable', notice: 'applock.wrong' });
    case 'menu':
      return stay(state);
  }
}

export function needsVerification(step: AppLockStep): boolean {
  return step === 'verify-change' || step === 'verify-disable';
}
