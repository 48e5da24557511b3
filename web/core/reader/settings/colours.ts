// Colours a stored setting may hold. Only plain hex colours pass, so no stored
// text can carry anything else into a style sheet.

const HEX_COLOUR = /^#(?:[0-9a-f]{3}|[0-9a-f]{6})$/i;

export function isHexColour(value: unknown): value is string {
  return typeof value === 'string' && HEX_COLOUR.test(value);
}

/**
 * Whether text on this background should be light: perceived brightness
 * below the middle. Only six-digit colours are judged; anything else is
 * taken as light.
 */
export function isDarkBackground(colour: string): boolean {
  const match = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(colour);
  if (!match) return false;
  const [r, g, b] = match.slice(1).map((part) => Number.parseInt(part, 16)) as [number, number, number];
  // In thousandths, so a middle grey (#808080) is not made dark by rounding.
  return 299 * r + 587 * g + 114 * b < 128_000;
}
