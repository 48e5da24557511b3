// The documents that open on the start page carry a build-time outline of
// its frame. Its first paint must not wait for the app's code, which takes
// longer to load and run than the outline takes to paint, so the app is
// loaded after that frame and replaces the outline when it renders. The
// stylesheet stays in this entry: the outline needs it, its own rules too.
// The library listing's read of the database needs none of that code either,
// so it starts here and runs while the code loads.
import './styles/global.css';
import './prerender/bootSkeleton.css';
import { startLibraryReads } from '../features/library/startup';
import { afterFirstPaint, hasBootPicture } from './prerender/firstPaint';

startLibraryReads(window.location.pathname);
const painted = hasBootPicture(document) ? afterFirstPaint(window) : Promise.resolve();
void painted.then(() => import('./start'));
