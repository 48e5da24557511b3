// Runs before the first paint. It sets the theme so the page never flashes
// the wrong one, and hides the start page's build-time picture when the app
// is locked, so nothing but the lock screen shows.
(function () {
  var root = document.documentElement;
  try {
    var mode = localStorage.getItem('ovra.theme') || 'system';
    var dark = mode === 'dark' || (mode !== 'light' && window.matchMedia('(prefers-color-scheme: dark)').matches);
    root.setAttribute('data-theme', dark ? 'dark' : 'light');
  } catch (e) {
    /* Storage may be unavailable; the stylesheet's light theme applies. */
  }
  try {
    if (localStorage.getItem('ovra.applock.v1')) root.setAttribute('data-ovra-locked', '');
  } catch (e) {
    /* Without storage there is no lock either. */
  }
})();
