// The reading ruler: a band across the page that dims everything outside it.
// Dragging it moves it; where it ends up is kept in the view settings.
import { useState } from 'react';
import { rulerBandHeightPx, rulerPositionAt, rulerShadow } from '../../../core/reader/settings';
import type { ViewSettings } from '../../../core/reader/settings';
import styles from './ReaderScreen.module.css';

export function ReadingRuler({
  settings,
  fixedLayout,
  onMove,
}: {
  settings: ViewSettings;
  fixedLayout: boolean;
  onMove(position: number): void;
}) {
  // While dragging the band follows the pointer; the position is stored on release.
  const [dragging, setDragging] = useState<number | null>(null);
  const position = dragging ?? settings.readingRulerPosition;
  const height = rulerBandHeightPx({
    lines: settings.readingRulerLines,
    fontSizePx: settings.fontSizePx,
    lineHeight: settings.lineHeight,
    fixedLayout,
  });
  const at = (event: React.PointerEvent<HTMLDivElement>) => {
    const pane = event.currentTarget.parentElement?.getBoundingClientRect();
    return rulerPositionAt(event.clientY, pane?.top ?? 0, pane?.height ?? 0);
  };
  return (
    <div className={styles.rulerLayer} aria-hidden="true">
      <div
        className={styles.ruler}
        data-ruler-color={settings.readingRulerColor}
        style={{
          top: `calc(${position}% - ${height / 2}px)`,
          height,
          boxShadow: rulerShadow(settings.readingRulerColor, settings.readingRulerOpacity),
        }}
        onPointerDown={(event) => {
          event.currentTarget.setPointerCapture(event.pointerId);
          setDragging(at(event));
        }}
        onPointerMove={(event) => {
          if (dragging !== null) setDragging(at(event));
        }}
        onPointerUp={(event) => {
          if (dragging === null) return;
          setDragging(null);
          onMove(at(event));
        }}
        onPointerCancel={() => setDragging(null)}
      />
    </div>
  );
}
