import { Link } from 'react-router';
import { useText } from '../../ui';
import { WordMark } from '../../features/frame';
import styles from '../shared/StandalonePage.module.css';

export function NotFoundPage() {
  const text = useText();
  return (
    <main id="main" className={styles.page}>
      <div className={styles.card}>
        <WordMark />
        <p className={styles.code}>404</p>
        <h1 className={styles.heading}>{text('notFound.title')}</h1>
        <Link className={styles.button} to="/library">
          {text('notFound.home')}
        </Link>
      </div>
    </main>
  );
}
