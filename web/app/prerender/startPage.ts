// The page a start lands on ("/" and "/index.html" lead here), and the
// documents that open on it, which carry its first render.
export const START_PAGE = '/library';
export const START_DOCUMENTS = ['index.html', 'library/index.html'] as const;
