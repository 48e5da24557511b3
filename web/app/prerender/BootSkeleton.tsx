import { BrandMark } from '../../features/frame';

const TILES = 6;
const BAR_ITEMS = 5;

// The outline of the frame drawn into the start documents at build time:
// header, content and, on narrow windows, the bottom bar, with placeholders
// where the page will put its words and items. It holds no text and no
// data, so it can never show something the page then contradicts, in any
// language, with any library or module switches.
export function BootSkeleton() {
  return (
    <div className="boot-shell">
      <header className="boot-header">
        <div className="boot-header-row">
          <BrandMark size={30} />
          <span className="boot-block boot-title" />
          <span className="boot-block boot-button" />
        </div>
      </header>
      <main className="boot-main">
        <div className="boot-column">
          <span className="boot-block boot-banner" />
          <span className="boot-block boot-heading" />
          <div className="boot-grid">
            {Array.from({ length: TILES }, (_, i) => (
              // biome-ignore lint/suspicious/noArrayIndexKey: identical placeholders, fixed in number
              <span key={i} className="boot-tile">
                <span className="boot-block boot-badge" />
                <span className="boot-block boot-label" />
              </span>
            ))}
          </div>
        </div>
      </main>
      <nav className="boot-bar">
        {Array.from({ length: BAR_ITEMS }, (_, i) => (
          // biome-ignore lint/suspicious/noArrayIndexKey: identical placeholders, fixed in number
          <span key={i} className="boot-block boot-glyph" />
        ))}
      </nav>
    </div>
  );
}
