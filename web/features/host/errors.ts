// Errors raised by the host client. Callers decide what the user sees.

// The host refused or failed a command; `code` is the host's machine code.
export class HostError extends Error {
  override name = 'HostError';
  constructor(
    readonly code: string,
    message: string,
    readonly command?: string,
  ) {
    super(message);
  }
}

// There is no host: the interface runs in a plain browser.
export class HostUnavailableError extends Error {
  override name = 'HostUnavailableError';
  constructor(readonly command: string) {
    super(`This feature needs the Ovra desktop app (${command} is not available in a browser)`);
  }
}

// The message the host's HTTP client uses for an aborted request, kept so
// callers can tell a cancellation from a network failure.
export const REQUEST_CANCELLED = 'Request cancelled';

export function requestCancelledError(): Error {
  return new Error(REQUEST_CANCELLED);
}
