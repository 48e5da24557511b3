// The documents that open on the start page carry a build-time picture of
// it. Its first paint must not wait for the app's code, which takes longer
// to load and run than the picture takes to paint, so the app is loaded
// after that frame and replaces the picture when it renders. The stylesheet
// stays in this entry: the picture needs it.
import './styles/global.css';
import { afterFirstPaint, hasBootPicture } from './prerender/firstPaint';

const painted = hasBootPicture(document) ? afterFirstPaint(window) : Promise.resolve();
void painted.then(() => import('./start'));
