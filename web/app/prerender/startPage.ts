// The documents a start opens ("/", "/index.html" and "/library"), which
// carry the outline of the frame.
export const START_DOCUMENTS = ['index.html', 'library/index.html'] as const;
