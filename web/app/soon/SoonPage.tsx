import { Link } from 'react-router';
import { Icon, useText } from '../../ui';
import { WordMark } from '../../features/frame';
import styles from '../shared/StandalonePage.module.css';

export function SoonPage() {
  const text = useText();
  return (
    <main id="main" className={styles.page}>
      <div className={styles.card}>
        <WordMark />
        <span className={styles.glyph}>
          <Icon name="sparkle" size={26} />
        </span>
        <h1 className={styles.heading}>{text('soon.title')}</h1>
        <p className={styles.body}>{text('soon.body')}</p>
        <Link className={styles.button} to="/library">
          {text('notFound.home')}
        </Link>
      </div>
    </main>
  );
}
