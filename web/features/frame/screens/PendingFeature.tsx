import type { IconName } from '../../../core/navigation/iconNames';
import { Icon, useText } from '../../../ui';
import styles from './PendingFeature.module.css';

// The honest state of a page whose feature is not part of this build yet.
export function PendingFeature({ icon = 'sparkle' }: { icon?: IconName }) {
  const text = useText();
  return (
    <div className={styles.box} data-ovra-pending="">
      <span className={styles.icon}>
        <Icon name={icon} size={28} />
      </span>
      <h2 className={styles.title}>{text('pending.title')}</h2>
      <p className={styles.body}>{text('pending.body')}</p>
    </div>
  );
}
