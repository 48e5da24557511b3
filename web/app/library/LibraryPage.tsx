import { Link } from 'react-router';
import { PRIMARY, destVisible } from '../../core/navigation/navigation';
import { ROUTES } from '../../core/routes/routes';
import { Icon, useText } from '../../ui';
import { AppShell, PendingFeature } from '../../features/frame';
import { useModuleSettings } from '../../features/modules';
import tile from '../shared/Tile.module.css';
import styles from './LibraryPage.module.css';

// The library home. Its shelves arrive with the library; until then it
// offers the way to every destination that is switched on.
export function LibraryPage() {
  const text = useText();
  const { settings } = useModuleSettings();
  const dests = PRIMARY.filter((d) => d.id !== 'library' && destVisible(d, settings));
  const settingsIndex = ROUTES['/settings'];
  return (
    <AppShell active="library" title={text('nav.library')} width="wide">
      <PendingFeature icon="bookOpen" />
      <h2 className={styles.heading}>{text('library.goTo')}</h2>
      <nav className={styles.grid} aria-label={text('library.goTo')}>
        {dests.map((d) => (
          <Link key={d.id} to={d.href} className={`${tile.tile} ${styles.card}`}>
            <span className={tile.icon}>
              <Icon name={d.icon} size={22} />
            </span>
            {text(d.labelKey)}
          </Link>
        ))}
        <Link to="/settings" className={`${tile.tile} ${styles.card}`}>
          <span className={tile.icon}>
            <Icon name={settingsIndex.icon} size={22} />
          </span>
          {text(settingsIndex.titleKey)}
        </Link>
      </nav>
    </AppShell>
  );
}
