import { isDefaultView, stepColumns } from '../../../core/library';
import {
  COVER_FITS,
  DEFAULT_LIBRARY_VIEW_SETTINGS,
  LIBRARY_COLUMNS_MAX,
  LIBRARY_GROUP_MODES,
  LIBRARY_SORT_KEYS,
  LIBRARY_SORT_ORDERS,
  LIBRARY_VIEW_MODES,
  type LibraryViewSettings,
} from '../../../core/settings/libraryView';
import { Icon, useText } from '../../../ui';
import controls from './Controls.module.css';
import { Popover } from './Popover';

export interface ViewMenuProps {
  view: LibraryViewSettings;
  /** The series grouping is offered only when some book has a series. */
  hasSeries: boolean;
  onChange: (view: LibraryViewSettings) => void;
}

// Layout, columns, covers, grouping and order of the book list.
export function ViewMenu({ view, hasSeries, onChange }: ViewMenuProps) {
  const text = useText();
  const changed = !isDefaultView(view, DEFAULT_LIBRARY_VIEW_SETTINGS);
  const set = (patch: Partial<LibraryViewSettings>) => onChange({ ...view, ...patch });
  const list = view.viewMode === 'list';
  const groups = LIBRARY_GROUP_MODES.filter((mode) => mode !== 'series' || hasSeries || view.groupBy === 'series');
  return (
    <Popover
      label={text(changed ? 'libraryView.changed' : 'libraryView.title')}
      marked={changed}
      button={
        <>
          <Icon name="sliders" size={16} />
          <span>{text('libraryView.title')}</span>
        </>
      }
    >
      {() => (
        <>
          <div className={controls.section}>
            <span className={controls.sectionLabel}>{text('libraryView.layout')}</span>
            <div className={controls.chips}>
              {LIBRARY_VIEW_MODES.map((mode) => (
                <button
                  key={mode}
                  type="button"
                  className={controls.chip}
                  aria-pressed={view.viewMode === mode}
                  onClick={() => set({ viewMode: mode })}
                >
                  {text(mode === 'grid' ? 'libraryView.grid' : 'libraryView.list')}
                </button>
              ))}
            </div>
          </div>
          <div className={controls.section}>
            <span className={controls.sectionLabel} id="ovra-view-columns">
              {text('libraryView.columns')}
            </span>
            <div className={controls.stepper} role="group" aria-labelledby="ovra-view-columns">
              <button
                type="button"
                className={controls.iconButton}
                aria-label={text('libraryView.fewerColumns')}
                disabled={list || view.columns === 0}
                onClick={() => set({ columns: stepColumns(view.columns, -1) })}
              >
                −
              </button>
              <output className={controls.stepperValue} aria-live="polite">
                {view.columns === 0 ? text('libraryView.columnsAuto') : view.columns}
              </output>
              <button
                type="button"
                className={controls.iconButton}
                aria-label={text('libraryView.moreColumns')}
                disabled={list || view.columns === LIBRARY_COLUMNS_MAX}
                onClick={() => set({ columns: stepColumns(view.columns, 1) })}
              >
                +
              </button>
            </div>
          </div>
          <div className={controls.section}>
            <span className={controls.sectionLabel}>{text('libraryView.coverFit')}</span>
            <div className={controls.chips}>
              {COVER_FITS.map((fit) => (
                <button
                  key={fit}
                  type="button"
                  className={controls.chip}
                  aria-pressed={view.coverFit === fit}
                  disabled={list}
                  onClick={() => set({ coverFit: fit })}
                >
                  {text(fit === 'crop' ? 'libraryView.fit.crop' : 'libraryView.fit.fit')}
                </button>
              ))}
            </div>
          </div>
          <label className={controls.section} style={{ display: 'block' }}>
            <span className={controls.sectionLabel}>{text('libraryView.groupBy')}</span>
            <select
              className={controls.select}
              value={view.groupBy}
              onChange={(event) => set({ groupBy: event.target.value as LibraryViewSettings['groupBy'] })}
            >
              {groups.map((mode) => (
                <option key={mode} value={mode}>
                  {text(`libraryView.group.${mode}`)}
                </option>
              ))}
            </select>
          </label>
          <label className={controls.section} style={{ display: 'block' }}>
            <span className={controls.sectionLabel}>{text('libraryView.sortBy')}</span>
            <select
              className={controls.select}
              value={view.sortKey}
              onChange={(event) => set({ sortKey: event.target.value as LibraryViewSettings['sortKey'] })}
            >
              {LIBRARY_SORT_KEYS.map((key) => (
                <option key={key} value={key}>
                  {text(`libraryView.sort.${key}`)}
                </option>
              ))}
            </select>
          </label>
          <div className={controls.section}>
            <span className={controls.sectionLabel}>{text('libraryView.order')}</span>
            <div className={controls.chips}>
              {LIBRARY_SORT_ORDERS.map((order) => (
                <button
                  key={order}
                  type="button"
                  className={controls.chip}
                  aria-pressed={view.sortOrder === order}
                  onClick={() => set({ sortOrder: order })}
                >
                  {text(`libraryView.order.${order}`)}
                </button>
              ))}
            </div>
          </div>
          <div className={controls.section}>
            <button
              type="button"
              className={controls.button}
              disabled={!changed}
              onClick={() => onChange({ ...DEFAULT_LIBRARY_VIEW_SETTINGS })}
            >
              {text('libraryView.reset')}
            </button>
          </div>
        </>
      )}
    </Popover>
  );
}
