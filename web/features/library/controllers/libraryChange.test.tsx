// @vitest-environment happy-dom
import { renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setIntegrationSteps } from './integrationScheduler';
import { LIBRARY_CHANGE_EVENT, notifyLibraryChange, useLibraryChange } from './libraryChange';

function setVisibility(state: DocumentVisibilityState) {
  Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
}

afterEach(() => {
  vi.useRealTimers();
  setIntegrationSteps([]);
});

describe('useLibraryChange', () => {
  it('calls back on a library change, on focus and when the page becomes visible, until unmounted', () => {
    const callback = vi.fn();
    const { unmount } = renderHook(() => useLibraryChange(callback));
    window.dispatchEvent(new Event(LIBRARY_CHANGE_EVENT));
    window.dispatchEvent(new Event('focus'));
    setVisibility('hidden');
    document.dispatchEvent(new Event('visibilitychange'));
    setVisibility('visible');
    document.dispatchEvent(new Event('visibilitychange'));
    expect(callback).toHaveBeenCalledTimes(3);

    unmount();
    window.dispatchEvent(new Event(LIBRARY_CHANGE_EVENT));
    expect(callback).toHaveBeenCalledTimes(3);
  });
});

describe('notifyLibraryChange', () => {
  it('tells the page at once and runs the integration steps after the debounce', async () => {
    vi.useFakeTimers();
    const step = vi.fn(async () => undefined);
    setIntegrationSteps([step]);
    const heard = vi.fn();
    window.addEventListener(LIBRARY_CHANGE_EVENT, heard);
    notifyLibraryChange();
    expect(heard).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(4_999);
    expect(step).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(step).toHaveBeenCalledTimes(1);
    window.removeEventListener(LIBRARY_CHANGE_EVENT, heard);
  });
});
