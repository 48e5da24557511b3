import { useEffect, useRef, useState } from 'react';
import { moveShelf, orderedShelves, type ShelfDefinition, type ShelfId } from '../../../core/library';
import {
  COVER_FITS,
  DEFAULT_HOME_SETTINGS,
  HOME_COLUMNS_MAX,
  HOME_DENSITIES,
  HOME_SHELF_LAYOUTS,
  type HomeSettings,
} from '../../../core/settings/libraryView';
import { Icon, useText } from '../../../ui';
import controls from './Controls.module.css';
import styles from './LibraryHomeScreen.module.css';
import { ChipRow, ColumnsStepper } from './MenuRows';
import { Popover } from './Popover';

export interface HomeLayoutMenuProps {
  home: HomeSettings;
  /** Whether a shelf can show at all (one of its modules is on); only those are offered for ordering. */
  offered: (shelf: ShelfDefinition) => boolean;
  onChange: (home: HomeSettings) => void;
}

// Density, shelf layout, covers, columns and the order of the shelves; reset
// keeps the language filter and the hidden shelves.
export function HomeLayoutMenu({ home, offered, onChange }: HomeLayoutMenuProps) {
  const text = useText();
  const set = (patch: Partial<HomeSettings>) => onChange({ ...home, ...patch });
  const isDefault =
    home.density === DEFAULT_HOME_SETTINGS.density &&
    home.shelfLayout === DEFAULT_HOME_SETTINGS.shelfLayout &&
    home.coverFit === DEFAULT_HOME_SETTINGS.coverFit &&
    home.columns === DEFAULT_HOME_SETTINGS.columns &&
    home.blockOrder.length === 0;
  return (
    <Popover
      label={text('home.layout.title')}
      marked={!isDefault}
      button={
        <>
          <Icon name="grid" size={16} />
          <span>{text('home.layout.title')}</span>
        </>
      }
    >
      {() => (
        <>
          <ChipRow
            label={text('home.layout.density')}
            options={HOME_DENSITIES}
            value={home.density}
            labelOf={(density) => text(`home.layout.${density}`)}
            onSelect={(density) => set({ density })}
          />
          <ChipRow
            label={text('home.layout.shelf')}
            options={HOME_SHELF_LAYOUTS}
            value={home.shelfLayout}
            labelOf={(layout) => text(`home.layout.${layout}`)}
            onSelect={(shelfLayout) => set({ shelfLayout })}
          />
          <ChipRow
            label={text('libraryView.coverFit')}
            options={COVER_FITS}
            value={home.coverFit}
            labelOf={(fit) => text(`libraryView.fit.${fit}`)}
            onSelect={(coverFit) => set({ coverFit })}
          />
          <ColumnsStepper
            columns={home.columns}
            max={HOME_COLUMNS_MAX}
            disabled={home.shelfLayout !== 'grid'}
            onChange={(columns) => set({ columns })}
          />
          <ShelfOrder
            order={home.blockOrder}
            offered={offered}
            onMove={(id, step) => set({ blockOrder: moveShelf(home.blockOrder, id, step, offered) })}
          />
          <div className={controls.section}>
            <button
              type="button"
              className={controls.button}
              disabled={isDefault}
              onClick={() =>
                onChange({
                  ...DEFAULT_HOME_SETTINGS,
                  hiddenBlocks: home.hiddenBlocks,
                  filterLanguages: home.filterLanguages,
                })
              }
            >
              {text('home.layout.reset')}
            </button>
          </div>
        </>
      )}
    </Popover>
  );
}

interface ShelfOrderProps {
  order: readonly string[];
  offered: (shelf: ShelfDefinition) => boolean;
  onMove: (id: ShelfId, step: -1 | 1) => void;
}

type Moved = { id: ShelfId; step: -1 | 1 };

// The shelves in their order, each with buttons to move it up and down. The
// moved shelf keeps the focus, on the same button while it can move further
// that way and on the other one once it reaches the end.
function ShelfOrder({ order, offered, onMove }: ShelfOrderProps) {
  const text = useText();
  const list = useRef<HTMLOListElement>(null);
  const [moved, setMoved] = useState<Moved | null>(null);
  const shelves = orderedShelves(order).filter(offered);

  useEffect(() => {
    if (!moved || !list.current) return;
    const buttons = (step: number) =>
      list.current?.querySelector<HTMLButtonElement>(`[data-ovra-shelf="${moved.id}"][data-ovra-step="${step}"]`);
    const same = buttons(moved.step);
    (same && !same.disabled ? same : buttons(-moved.step))?.focus();
  }, [moved]);

  const move = (id: ShelfId, step: -1 | 1) => {
    onMove(id, step);
    setMoved({ id, step });
  };

  return (
    <div className={controls.section}>
      <span className={controls.sectionLabel} id="ovra-shelf-order">
        {text('home.layout.order')}
      </span>
      <ol ref={list} className={styles.shelfOrder} aria-labelledby="ovra-shelf-order">
        {shelves.map((shelf, index) => {
          const name = text(shelf.labelKey);
          return (
            <li key={shelf.id} className={styles.shelfOrderRow}>
              <Icon name={shelf.icon} size={16} />
              <span className={styles.grow}>{name}</span>
              <button
                type="button"
                className={controls.iconButton}
                aria-label={text('home.layout.moveUp', { name })}
                disabled={index === 0}
                data-ovra-shelf={shelf.id}
                data-ovra-step={-1}
                onClick={() => move(shelf.id, -1)}
              >
                <Icon name="chevronUp" size={16} />
              </button>
              <button
                type="button"
                className={controls.iconButton}
                aria-label={text('home.layout.moveDown', { name })}
                disabled={index === shelves.length - 1}
                data-ovra-shelf={shelf.id}
                data-ovra-step={1}
                onClick={() => move(shelf.id, 1)}
              >
                <Icon name="chevronDown" size={16} />
              </button>
            </li>
          );
        })}
      </ol>
    </div>
  );
}
