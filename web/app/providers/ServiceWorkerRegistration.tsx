import { useEffect } from 'react';

// Registers the offline shell after the page has loaded. The desktop
// webview does not run service workers on the app's own scheme, so there
// the registration fails (or the API is missing) and is ignored; in a
// browser the worker keeps the shell available offline.
export function ServiceWorkerRegistration() {
  useEffect(() => {
    if (typeof navigator === 'undefined' || !('serviceWorker' in navigator)) return;
    const register = () => void navigator.serviceWorker.register('/sw.js').catch(() => undefined);
    if (document.readyState === 'complete') {
      register();
      return;
    }
    window.addEventListener('load', register, { once: true });
    return () => window.removeEventListener('load', register);
  }, []);
  return null;
}
