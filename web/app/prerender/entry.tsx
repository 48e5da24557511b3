// Drawn at build time: the outline of the start page's frame, so a document
// can paint before its scripts have run.
import { renderToString } from 'react-dom/server';
import { BootSkeleton } from './BootSkeleton';

export function renderStartPage(): string {
  return renderToString(<BootSkeleton />);
}
