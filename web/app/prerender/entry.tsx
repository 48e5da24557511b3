// Drawn at build time: the start page as the app's first render shows it,
// so a document can paint before its scripts have run.
import { renderToString } from 'react-dom/server';
import { App } from '../App';
import { START_PAGE } from './startPage';

export function renderStartPage(win: Window): string {
  return renderToString(<App location={START_PAGE} win={win} />);
}
