// A service's refusal of a book, with the catalogue text that says why: the
// import ends with that key and stores nothing.
import type { MessageKey } from '../../../i18n';

export class BookRefusedError extends Error {
  override name = 'BookRefusedError';
  constructor(readonly errorKey: MessageKey) {
    super(errorKey);
  }
}
