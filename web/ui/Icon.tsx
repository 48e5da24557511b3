import type { SVGProps } from 'react';
import type { IconName } from '../core/navigation/iconNames';
import { GLYPHS } from './glyphs';

export interface IconProps extends Omit<SVGProps<SVGSVGElement>, 'name'> {
  name: IconName;
  size?: number;
}

// A 24-unit glyph by name; decorative, so hidden from assistive technology.
export function Icon({ name, size = 24, ...rest }: IconProps) {
  const glyph = GLYPHS[name];
  const paint = glyph.outline
    ? {
        fill: 'none',
        stroke: 'currentColor',
        strokeWidth: 1.8,
        strokeLinecap: 'round' as const,
        strokeLinejoin: 'round' as const,
      }
    : { fill: 'currentColor', fillRule: 'evenodd' as const };
  return (
    <svg width={size} height={size} viewBox="0 0 24 24" aria-hidden="true" focusable="false" data-icon={name} {...rest}>
      <path d={glyph.d} {...paint} />
    </svg>
  );
}
