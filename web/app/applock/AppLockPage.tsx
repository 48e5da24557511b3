import { useState } from 'react';
import { Link, useNavigate } from 'react-router';
import { Icon, useText } from '../../ui';
import {
  APPLOCK_PROMPTS,
  PinPad,
  appLockPinEntered,
  initialAppLockState,
  needsVerification,
  usePinAttempt,
  type AppLockFlowState,
} from '../../features/applock';
import { WordMark } from '../../features/frame';
import page from '../shared/StandalonePage.module.css';

// Set, change or turn off the app-lock PIN.
export function AppLockPage() {
  const text = useText();
  const navigate = useNavigate();
  const { store, waitSeconds, attempt } = usePinAttempt();
  const [state, setState] = useState<AppLockFlowState>(() => initialAppLockState(store.isPinSet()));
  const [busy, setBusy] = useState(false);
  const prompt = APPLOCK_PROMPTS[state.step];

  const onComplete = async (pin: string) => {
    setBusy(true);
    try {
      const verified = needsVerification(state.step) ? await attempt(pin) : false;
      const next = appLockPinEntered(state, pin, verified);
      if (next.effect === 'store-pin') await store.setPin(pin);
      if (next.effect === 'remove-pin') await store.disablePin(pin);
      if (next.finished) navigate('/settings');
      else setState(next.state);
    } catch {
      // Checking or storing the PIN could not run; nothing changed, so the
      // same step is offered again.
      setState({ step: state.step, notice: 'applock.failed' });
    } finally {
      setBusy(false);
    }
  };

  return (
    <main id="main" className={page.page}>
      <Link to="/settings/privacy" className={page.back}>
        <Icon name="chevronLeft" size={20} />
        {text('a11y.back')}
      </Link>
      <div className={page.card}>
        <WordMark />
        <span className={page.glyph}>
          <Icon name="lock" size={26} />
        </span>
        <h1 className={page.heading}>{text(prompt.titleKey)}</h1>
        {state.step === 'menu' ? (
          <div className={page.actions}>
            <button type="button" className={page.button} onClick={() => setState({ step: 'verify-change' })}>
              {text('applock.change')}
            </button>
            <button type="button" className={page.secondary} onClick={() => setState({ step: 'verify-disable' })}>
              {text('applock.disable')}
            </button>
          </div>
        ) : (
          <>
            <p className={page.body} role="status" aria-live="polite">
              {waitSeconds > 0 && needsVerification(state.step)
                ? text('applock.wait', { n: waitSeconds })
                : prompt.promptKey && text(prompt.promptKey)}
            </p>
            <p className={page.notice}>{state.notice ? text(state.notice) : ''}</p>
            <PinPad
              key={state.step}
              onComplete={onComplete}
              disabled={busy || (waitSeconds > 0 && needsVerification(state.step))}
            />
          </>
        )}
        <p className={page.note}>{text('applock.note')}</p>
      </div>
    </main>
  );
}
