export type StarDictErrorCode = 'format' | 'truncated' | 'too-large' | 'unsupported';

/** A StarDict file that cannot be read, with a message that says why. */
export class StarDictError extends Error {
  override name = 'StarDictError';
  constructor(
    readonly code: StarDictErrorCode,
    message: string,
  ) {
    super(message);
  }
}
