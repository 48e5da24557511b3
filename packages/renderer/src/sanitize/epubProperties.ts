// The `-epub-` properties of older EPUB style sheets, and what WebKit calls
// them now. Most only lose their prefix; a few had their own value names,
// which a blind unprefixing would leave invalid.

export interface EpubProperty {
  /** The standard property name. */
  name: string;
  /** Value keywords (lower case) that are spelled differently in the standard property. */
  values?: Readonly<Record<string, string>>;
}

const COMBINE: EpubProperty = { name: 'text-combine-upright', values: { horizontal: 'all' } };

const ORIENTATION: EpubProperty = {
  name: 'text-orientation',
  values: {
    'vertical-right': 'mixed',
    'use-glyph-orientation': 'mixed',
    'rotate-right': 'sideways',
    'sideways-right': 'sideways',
  },
};

const PROPERTIES: ReadonlyMap<string, EpubProperty> = new Map([
  ['-epub-text-combine', COMBINE],
  ['-epub-text-combine-horizontal', COMBINE],
  // What a blind unprefixing makes of `-epub-text-combine`.
  ['text-combine', COMBINE],
  ['-epub-text-orientation', ORIENTATION],
  ['-epub-text-transform', { name: 'text-transform', values: { '-epub-fullwidth': 'full-width' } }],
  ...[
    'text-align-last',
    'text-emphasis',
    'text-emphasis-color',
    'text-emphasis-position',
    'text-emphasis-style',
    'hyphens',
    'word-break',
    'line-break',
    'writing-mode',
  ].map((name): [string, EpubProperty] => [`-epub-${name}`, { name }]),
]);

/** The standard form of a lower-case property name that needs one. */
export const epubProperty = (name: string): EpubProperty | undefined => PROPERTIES.get(name);
