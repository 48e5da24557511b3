// @vitest-environment happy-dom
import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { FILLED_ICON_NAMES, OUTLINE_ICON_NAMES, type IconName } from '../core/navigation/iconNames';
import { Icon } from './Icon';

afterEach(cleanup);

function paintOf(name: IconName) {
  const { container } = render(<Icon name={name} />);
  const svg = container.querySelector('svg');
  const path = container.querySelector('path');
  return {
    hidden: svg?.getAttribute('aria-hidden'),
    size: svg?.getAttribute('width'),
    fill: path?.getAttribute('fill'),
    stroke: path?.getAttribute('stroke-width'),
    drawn: (path?.getAttribute('d') ?? '').length > 0,
  };
}

describe('Icon', () => {
  const outline = { hidden: 'true', size: '24', fill: 'none', stroke: '1.8', drawn: true };
  const filled = { hidden: 'true', size: '24', fill: 'currentColor', stroke: null, drawn: true };

  it.each(OUTLINE_ICON_NAMES.map((n) => [n]))('%s is a 1.8 stroke outline', (name) => {
    expect(paintOf(name)).toEqual(outline);
  });

  it.each(FILLED_ICON_NAMES.filter((n) => n !== 'sun').map((n) => [n]))('%s is filled', (name) => {
    expect(paintOf(name)).toEqual(filled);
  });

  it('draws sun as an outline although it belongs to the filled family', () => {
    expect(paintOf('sun')).toEqual(outline);
  });

  it('passes size and attributes to the drawing', () => {
    const { container } = render(<Icon name="gear" size={18} className="x" />);
    expect(container.querySelector('svg')?.outerHTML).toMatch(/width="18".*height="18"|height="18".*width="18"/);
    expect(container.querySelector('svg')?.getAttribute('class')).toBe('x');
  });
});
