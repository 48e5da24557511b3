export type MDictErrorCode = 'header' | 'version' | 'encrypted-record' | 'compression' | 'truncated';

/** An MDict file that cannot be read, with a code for callers and a message for people. */
export class MDictError extends Error {
  override name = 'MDictError';
  constructor(
    readonly code: MDictErrorCode,
    message: string,
  ) {
    super(message);
  }
}
