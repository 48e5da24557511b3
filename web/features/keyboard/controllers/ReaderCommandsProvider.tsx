import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import type { ReaderActions } from '../../../core/keyboard/commands';

interface ReaderCommandsValue {
  actions: ReaderActions | undefined;
  register: (actions: ReaderActions) => () => void;
}

const ReaderCommandsContext = createContext<ReaderCommandsValue | null>(null);

// Holds the one action set the open reader registered, so the keyboard
// commands can offer it.
export function ReaderCommandsProvider({ children }: { children: ReactNode }) {
  const [actions, setActions] = useState<ReaderActions | undefined>(undefined);
  const register = useCallback((next: ReaderActions) => {
    setActions(() => next);
    // Clear on unmount only if no other set has replaced ours meanwhile.
    return () => setActions((current) => (current === next ? undefined : current));
  }, []);
  const value = useMemo<ReaderCommandsValue>(() => ({ actions, register }), [actions, register]);
  return <ReaderCommandsContext.Provider value={value}>{children}</ReaderCommandsContext.Provider>;
}

function useReaderCommandsContext(hook: string): ReaderCommandsValue {
  const value = useContext(ReaderCommandsContext);
  if (!value) throw new Error(`${hook} must be used within ReaderCommandsProvider`);
  return value;
}

export function useReaderActions(): ReaderActions | undefined {
  return useReaderCommandsContext('useReaderActions').actions;
}

export function useRegisterReaderActions(actions: ReaderActions, enabled: boolean): void {
  const { register } = useReaderCommandsContext('useRegisterReaderActions');
  useEffect(() => (enabled ? register(actions) : undefined), [actions, enabled, register]);
}
