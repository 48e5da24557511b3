// Errors raised by the host client. Callers decide what the user sees.
import { HOST_CANCELLED_CODE } from '../../core/hostProtocol.generated';

// Failures the client finds itself, beside the host's own codes.
export const CLIENT_ERROR_CODES = {
  // The transport went away with the command unanswered.
  closed: 'closed',
  // Parked bytes could not be read.
  blob: 'blob',
  // Bytes could not be sent to the host.
  upload: 'upload',
  // The host failed without a code.
  unknown: 'unknown',
} as const;

// The host refused or failed a command; `code` is the host's machine code
// (one of the protocol's) or one of CLIENT_ERROR_CODES.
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

// The request was called off, by the page's abort signal or in the host.
// Callers tell it from a failure by its class, never by its message.
export class HostCancelledError extends HostError {
  override name = 'HostCancelledError';
  constructor(message = 'Request cancelled', command?: string) {
    super(HOST_CANCELLED_CODE, message, command);
  }
}

// There is no host: the interface runs in a plain browser.
export class HostUnavailableError extends Error {
  override name = 'HostUnavailableError';
  constructor(readonly command: string) {
    super(`This feature needs the Ovra desktop app (${command} is not available in a browser)`);
  }
}

// The error for a reply that failed with `code`: the host's cancellation
// code becomes a HostCancelledError, anything else a HostError.
export function hostErrorForCode(code: string, message: string, command?: string): HostError {
  return code === HOST_CANCELLED_CODE
    ? new HostCancelledError(message, command)
    : new HostError(code, message, command);
}
