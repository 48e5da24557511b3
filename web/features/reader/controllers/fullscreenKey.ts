// F11 puts the reading window in full screen and takes it out again, from
// the app's document or from inside the book's text. Entering needs the key
// press's user activation, which a book frame's press gives its parent too.
export function handleFullscreenKey(event: KeyboardEvent, doc: Document): boolean {
  if (event.key !== 'F11' || event.defaultPrevented) return false;
  if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return false;
  event.preventDefault();
  // Refused (no activation, or a webview that allows none): the window stays as it is.
  if (doc.fullscreenElement) void doc.exitFullscreen().catch(() => undefined);
  else void doc.documentElement.requestFullscreen().catch(() => undefined);
  return true;
}
