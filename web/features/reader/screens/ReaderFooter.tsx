// The bar below the book: the chapter, a progress bar that seeks, and the
// items the reader chose to see: progress, pages left, the time, the battery.
import { type PointerEvent, useMemo, useState } from 'react';
import { clampFraction, percentOf, progressForKey, progressTicks } from '../../../core/reader/progress';
import type { ViewSettings } from '../../../core/reader/settings';
import { useText } from '../../../ui';
import { useBattery, useFooterClock } from '../controllers/useFooterClock';
import styles from './ReaderFooter.module.css';

type FooterSettings = Pick<
  ViewSettings,
  | 'footerProgress'
  | 'footerProgressStyle'
  | 'footerRemainingPages'
  | 'footerClock'
  | 'footerBattery'
  | 'footerBatteryPercent'
>;

export interface ReaderFooterProps {
  className?: string;
  chapter: string;
  fraction: number;
  /** Location numbers, once the book has counted them. */
  location?: { current: number; total: number };
  settings: FooterSettings;
  /** Where the sections start, as fractions of the book. */
  ticks: readonly number[];
  /** Fixed-layout books have pages, not a stretch of text to seek in. */
  showBar: boolean;
  /** How much of the chapter's text is known, while words are coloured. */
  knownPercent?: number;
  onSeek(fraction: number): void;
}

export function ReaderFooter({
  className,
  chapter,
  fraction,
  location,
  settings,
  ticks,
  showBar,
  knownPercent,
  onSeek,
}: ReaderFooterProps) {
  const text = useText();
  const clock = useFooterClock(settings.footerClock);
  const battery = useBattery(settings.footerBattery);
  // While dragging, the bar shows where the reader would land.
  const [preview, setPreview] = useState<number | null>(null);
  const shown = preview ?? clampFraction(fraction);
  const tickMarks = useMemo(() => progressTicks(ticks), [ticks]);
  const percent = text('reader.percent', { percent: percentOf(shown) });

  const fractionAt = (event: PointerEvent<HTMLDivElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    const x = (event.clientX - box.left) / (box.width || 1);
    // The bar fills from the start edge of the interface's direction.
    return clampFraction(getComputedStyle(event.currentTarget).direction === 'rtl' ? 1 - x : x);
  };

  return (
    <footer className={`${styles.footer} ${className ?? ''}`}>
      <span className={styles.chapter}>
        {knownPercent !== undefined && (
          <>
            <span data-known-percent={knownPercent}>{text('reader.known', { percent: knownPercent })}</span>
            {chapter && ' · '}
          </>
        )}
        <bdi>{chapter}</bdi>
      </span>
      {showBar && (
        <div
          role="slider"
          tabIndex={0}
          className={styles.bar}
          aria-label={text('reader.progress')}
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={percentOf(shown)}
          aria-valuetext={percent}
          onKeyDown={(event) => {
            const to = progressForKey(event.key, shown);
            if (to === null) return;
            event.preventDefault();
            onSeek(to);
          }}
          onPointerDown={(event) => {
            event.currentTarget.setPointerCapture(event.pointerId);
            setPreview(fractionAt(event));
          }}
          onPointerMove={(event) => {
            if (preview !== null) setPreview(fractionAt(event));
          }}
          onPointerUp={(event) => {
            if (preview === null) return;
            setPreview(null);
            onSeek(fractionAt(event));
          }}
          onPointerCancel={() => setPreview(null)}
        >
          <div className={styles.track}>
            <div className={styles.fill} style={{ inlineSize: `${shown * 100}%` }} />
            {tickMarks.map((tick) => (
              <span key={tick} className={styles.tick} style={{ insetInlineStart: `${tick * 100}%` }} />
            ))}
            <span className={styles.thumb} style={{ insetInlineStart: `${shown * 100}%` }} />
          </div>
        </div>
      )}
      <span className={styles.percent}>
        {[
          settings.footerProgress &&
            (settings.footerProgressStyle === 'page' && location
              ? text('reader.pageOf', { current: location.current, total: location.total })
              : percent),
          settings.footerRemainingPages &&
            location &&
            text('reader.pagesLeft', { n: Math.max(0, location.total - location.current) }),
          clock,
          battery &&
            `${battery.charging ? text('reader.charging') : ''}${
              settings.footerBatteryPercent
                ? text('reader.batteryLevel', { percent: battery.percent })
                : text('reader.battery')
            }`,
        ]
          .filter(Boolean)
          .join(' · ')}
      </span>
    </footer>
  );
}
