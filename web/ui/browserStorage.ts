// The page's Web Storage, or nothing where it is missing or refused (some
// private modes throw on the first access).
export function browserStorage(): Storage | undefined {
  try {
    return typeof localStorage === 'undefined' ? undefined : localStorage;
  } catch {
    return undefined;
  }
}
