// The engine's named errors. Each keeps what caused it.

import type { NavigationFailure } from './types';

export class BookOpenError extends Error {
  override name = 'BookOpenError';
}

/** A navigation target that could not be resolved: the book's resolver failed on it. */
export class NavigationError extends Error implements NavigationFailure {
  override name = 'NavigationError' as const;
  readonly target: unknown;
  override readonly cause: unknown;

  constructor(target: unknown, cause: unknown) {
    super(`Cannot resolve ${describeTarget(target)}`, { cause });
    this.target = target;
    this.cause = cause;
  }
}

function describeTarget(target: unknown): string {
  if (typeof target === 'string') return JSON.stringify(target.length > 200 ? `${target.slice(0, 200)}…` : target);
  if (typeof target === 'number') return `section ${target}`;
  return 'location';
}

/** A section whose markup has errors, not yet chosen to be shown anyway; `message` is the parser's. */
export class MarkupError extends Error {
  override name = 'MarkupError';
  readonly section: string;

  constructor(section: string, message: string) {
    super(message);
    this.section = section;
  }
}
