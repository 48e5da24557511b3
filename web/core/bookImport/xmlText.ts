// Text on its way into generated XHTML and package documents. Everything
// comes from the user's file, so every text is escaped and stripped of the
// characters an XML parser refuses (a single one would make the whole
// document unreadable).

// XML 1.0 allows tab, line feed, carriage return, U+0020–U+D7FF,
// U+E000–U+FFFD and the supplementary planes; the rest, lone surrogates
// included, goes.
const XML_FORBIDDEN = /[^\t\n\r\u0020-\uD7FF\uE000-\uFFFD\u{10000}-\u{10FFFF}]/gu;

export const removeXmlForbidden = (text: string): string => text.replace(XML_FORBIDDEN, '');

const ESCAPES: Readonly<Record<string, string>> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };

/** Escapes the ampersand, the angle brackets and the double quote. */
export const escapeXml = (text: string): string => text.replace(/[&<>"]/g, (c) => ESCAPES[c] as string);

/** Clean and escaped: the form every text takes before it joins markup. */
export const xmlText = (text: string): string => escapeXml(removeXmlForbidden(text));
