// The books being read, for the library's "continue" rows. The effective
// status is the library's rule, handed in so it is written once.

export function inProgress<B>(books: readonly B[], effectiveStatus: (book: B) => string): B[] {
  return books.filter((book) => effectiveStatus(book) === 'reading');
}
