// The real app, driven by WebDriver, with the 2 MB book open in the reader:
// the book goes in the way a user's does, named on the command line, so the
// library import and the launch path are the product's own.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { makeTempHome, type TempHome } from '../../../e2e/host/lib/hostApp';
import { AppSession } from '../../../e2e/lib/webdriver';
import { TWO_MB_BOOK_TITLE, twoMegabyteEpub } from './books';

export interface ReaderApp {
  app: AppSession;
  /** The reader's address of the book. */
  readerUrl: string;
  close(): Promise<void>;
}

// Resolves once the reader shows the book of title args[0]: its footer is
// up, so the engine has laid out and shown the first page.
export const WAIT_FOR_BOOK = `
  const deadline = Date.now() + 60000;
  while (!(document.title === args[0] && document.querySelector('footer [role="slider"]'))) {
    if (Date.now() > deadline) throw new Error('the reader did not open ' + args[0] + ' (at ' + location.href + ')');
    await new Promise((r) => setTimeout(r, 10));
  }
  return location.pathname + location.search;`;

export async function openReaderApp(): Promise<ReaderApp> {
  const home: TempHome = makeTempHome();
  const book = join(home.dir, 'long.epub');
  writeFileSync(book, twoMegabyteEpub());
  const app = await AppSession.start({ env: home.env, args: [book] });
  try {
    await app.run(`localStorage.setItem('ovra:welcome-seen', '1');`);
    const path = await app.run<string>(WAIT_FOR_BOOK, TWO_MB_BOOK_TITLE);
    return {
      app,
      readerUrl: path,
      close: async () => {
        await app.close();
        home.remove();
      },
    };
  } catch (error) {
    await app.close();
    home.remove();
    throw error;
  }
}
