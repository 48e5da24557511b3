import { stepColumns } from '../../../core/library';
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
import { Popover } from './Popover';

// Density, shelf layout, covers and columns of the home; reset keeps the
// language filter.
export function HomeLayoutMenu({ home, onChange }: { home: HomeSettings; onChange: (home: HomeSettings) => void }) {
  const text = useText();
  const set = (patch: Partial<HomeSettings>) => onChange({ ...home, ...patch });
  const isDefault =
    home.density === DEFAULT_HOME_SETTINGS.density &&
    home.shelfLayout === DEFAULT_HOME_SETTINGS.shelfLayout &&
    home.coverFit === DEFAULT_HOME_SETTINGS.coverFit &&
    home.columns === DEFAULT_HOME_SETTINGS.columns;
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
          <div className={controls.section}>
            <span className={controls.sectionLabel}>{text('home.layout.density')}</span>
            <div className={controls.chips}>
              {HOME_DENSITIES.map((density) => (
                <button
                  key={density}
                  type="button"
                  className={controls.chip}
                  aria-pressed={home.density === density}
                  onClick={() => set({ density })}
                >
                  {text(`home.layout.${density}`)}
                </button>
              ))}
            </div>
          </div>
          <div className={controls.section}>
            <span className={controls.sectionLabel}>{text('home.layout.shelf')}</span>
            <div className={controls.chips}>
              {HOME_SHELF_LAYOUTS.map((layout) => (
                <button
                  key={layout}
                  type="button"
                  className={controls.chip}
                  aria-pressed={home.shelfLayout === layout}
                  onClick={() => set({ shelfLayout: layout })}
                >
                  {text(`home.layout.${layout}`)}
                </button>
              ))}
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
                  aria-pressed={home.coverFit === fit}
                  onClick={() => set({ coverFit: fit })}
                >
                  {text(`libraryView.fit.${fit}`)}
                </button>
              ))}
            </div>
          </div>
          <div className={controls.section}>
            <span className={controls.sectionLabel} id="ovra-home-columns">
              {text('libraryView.columns')}
            </span>
            <div className={controls.stepper} role="group" aria-labelledby="ovra-home-columns">
              <button
                type="button"
                className={controls.iconButton}
                aria-label={text('libraryView.fewerColumns')}
                disabled={home.shelfLayout !== 'grid' || home.columns === 0}
                onClick={() => set({ columns: stepColumns(home.columns, -1, HOME_COLUMNS_MAX) })}
              >
                −
              </button>
              <output className={controls.stepperValue}>
                {home.columns === 0 ? text('libraryView.columnsAuto') : home.columns}
              </output>
              <button
                type="button"
                className={controls.iconButton}
                aria-label={text('libraryView.moreColumns')}
                disabled={home.shelfLayout !== 'grid' || home.columns === HOME_COLUMNS_MAX}
                onClick={() => set({ columns: stepColumns(home.columns, 1, HOME_COLUMNS_MAX) })}
              >
                +
              </button>
            </div>
          </div>
          <div className={controls.section}>
            <button
              type="button"
              className={controls.button}
              disabled={isDefault}
              onClick={() =>
                onChange({
                  ...DEFAULT_HOME_SETTINGS,
                  hiddenBlocks: home.hiddenBlocks,
                  blockOrder: home.blockOrder,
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
