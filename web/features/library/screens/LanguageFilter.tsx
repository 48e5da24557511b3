import { useMemo, useState } from 'react';
import { ISO_639_1_CODES } from '../../../core/language';
import { HOME_LANGUAGE_CHIPS } from '../../../core/library';
import { useI18n } from '../../../i18n';
import { useText } from '../../../ui';
import controls from './Controls.module.css';
import { Popover } from './Popover';
import styles from './LibraryHomeScreen.module.css';

function languageNamer(locale: string): (code: string) => string {
  try {
    const names = new Intl.DisplayNames([locale], { type: 'language' });
    return (code) => names.of(code) ?? code;
  } catch {
    return (code) => code;
  }
}

export interface LanguageFilterProps {
  selected: readonly string[];
  onChange: (selected: string[]) => void;
}

// "All", the common languages as chips, and every other language in a
// searchable list; several can be chosen at once.
export function LanguageFilter({ selected, onChange }: LanguageFilterProps) {
  const text = useText();
  const { locale } = useI18n();
  const name = useMemo(() => languageNamer(locale), [locale]);
  const [search, setSearch] = useState('');
  const toggle = (code: string) =>
    onChange(selected.includes(code) ? selected.filter((entry) => entry !== code) : [...selected, code]);
  const chips = [
    ...HOME_LANGUAGE_CHIPS,
    ...selected.filter((code) => !(HOME_LANGUAGE_CHIPS as readonly string[]).includes(code)),
  ];
  const needle = search.trim().toLowerCase();
  const listed = ISO_639_1_CODES.filter(
    (code) => !needle || code.includes(needle) || name(code).toLowerCase().includes(needle),
  );
  return (
    <div className={controls.chips} role="group" aria-label={text('home.filter.language')}>
      <button type="button" className={controls.chip} aria-pressed={selected.length === 0} onClick={() => onChange([])}>
        {text('home.filter.all')}
      </button>
      {chips.map((code) => (
        <button
          key={code}
          type="button"
          className={controls.chip}
          aria-pressed={selected.includes(code)}
          onClick={() => toggle(code)}
        >
          {name(code)}
        </button>
      ))}
      <Popover label={text('home.filter.moreLanguages')} button={<span>{text('home.filter.moreLanguages')}</span>}>
        {() => (
          <div className={styles.languagePicker}>
            <input
              type="search"
              className={controls.field}
              placeholder={text('home.filter.searchLanguages')}
              aria-label={text('home.filter.searchLanguages')}
              value={search}
              onChange={(event) => setSearch(event.target.value)}
            />
            <ul className={styles.languageList}>
              {listed.map((code) => (
                <li key={code}>
                  <label className={styles.languageOption}>
                    <input type="checkbox" checked={selected.includes(code)} onChange={() => toggle(code)} />
                    <span>{name(code)}</span>
                    <span className={styles.languageCode}>{code}</span>
                  </label>
                </li>
              ))}
            </ul>
          </div>
        )}
      </Popover>
    </div>
  );
}
