import { isDefaultView } from '../../../core/library';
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
import { ChipRow, ColumnsStepper } from './MenuRows';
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
          <ChipRow
            label={text('libraryView.layout')}
            options={LIBRARY_VIEW_MODES}
            value={view.viewMode}
            labelOf={(mode) => text(mode === 'grid' ? 'libraryView.grid' : 'libraryView.list')}
            onSelect={(viewMode) => set({ viewMode })}
          />
          <ColumnsStepper
            columns={view.columns}
            max={LIBRARY_COLUMNS_MAX}
            disabled={list}
            onChange={(columns) => set({ columns })}
          />
          <ChipRow
            label={text('libraryView.coverFit')}
            options={COVER_FITS}
            value={view.coverFit}
            labelOf={(fit) => text(fit === 'crop' ? 'libraryView.fit.crop' : 'libraryView.fit.fit')}
            disabled={list}
            onSelect={(coverFit) => set({ coverFit })}
          />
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
          <ChipRow
            label={text('libraryView.order')}
            options={LIBRARY_SORT_ORDERS}
            value={view.sortOrder}
            labelOf={(order) => text(`libraryView.order.${order}`)}
            onSelect={(sortOrder) => set({ sortOrder })}
          />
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
