// Opens the book files the user named when starting the app, and those a
// later start hands over while it runs: one at a time, in order, each
// landing in the reader (or the player) once imported. What did not open is
// kept as notices until dismissed.
import { useCallback, useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import type { LaunchFile } from '../../host';
import { type LaunchFileDeps, type LaunchNotice, openLaunchFile } from './openLaunchFile';

export interface LaunchDeps extends LaunchFileDeps {
  takeFiles: () => Promise<LaunchFile[]>;
  /** Calls back whenever more files wait; resolves with the way to stop. */
  listen: (onFiles: () => void) => Promise<() => Promise<void>>;
}

/** Older notices go once this many are shown. */
export const MAX_LAUNCH_NOTICES = 8;

export interface ShownNotice extends LaunchNotice {
  id: number;
}

export function useLaunchFiles(deps: LaunchDeps | undefined) {
  const navigate = useNavigate();
  const [notices, setNotices] = useState<ShownNotice[]>([]);

  useEffect(() => {
    if (!deps) return;
    let nextId = 1;
    // Files are taken from the host once: whatever was taken is opened even
    // if this effect is torn down meanwhile, rather than lost.
    let queue = Promise.resolve();
    const drain = () => {
      queue = queue.then(async () => {
        const files = await deps.takeFiles().catch(() => []);
        for (const file of files) {
          const outcome = await openLaunchFile(file, deps);
          if (outcome.kind === 'open') navigate(outcome.path);
          else {
            const notice = { ...outcome.notice, id: nextId++ };
            setNotices((shown) => [...shown, notice].slice(-MAX_LAUNCH_NOTICES));
          }
        }
      });
    };
    // Listen first: files arriving between the take and the subscription
    // would otherwise wait until the next start.
    const listening = deps.listen(drain).then(
      (stop) => stop,
      () => undefined,
    );
    void listening.then(drain);
    return () => {
      void listening.then((stop) => stop?.());
    };
  }, [deps, navigate]);

  const dismiss = useCallback((id: number) => setNotices((shown) => shown.filter((notice) => notice.id !== id)), []);
  return { notices, dismiss };
}
