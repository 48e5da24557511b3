// Controllers take their collaborators as one record with defaults; a caller
// replaces some of them (tests, other pages). A member given as undefined
// keeps its default rather than leaving a hole.

export function withDefaults<T extends object>(defaults: T, given: Partial<T>): T {
  const out = { ...defaults };
  for (const [key, value] of Object.entries(given)) {
    if (value !== undefined) (out as Record<string, unknown>)[key] = value;
  }
  return out;
}
