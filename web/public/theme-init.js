(function () {
  try {
    var mode = localStorage.getItem('ovra.theme') || 'system';
    var dark = mode === 'dark' || (mode !== 'light' && window.matchMedia('(prefers-color-scheme: dark)').matches);
    document.documentElement.setAttribute('data-theme', dark ? 'dark' : 'light');
  } catch (e) {
    /* Storage may be unavailable; the stylesheet's light theme applies. */
  }
})();
