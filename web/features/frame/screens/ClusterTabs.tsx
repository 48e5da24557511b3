import { Link } from 'react-router';
import { CLUSTERS, CLUSTER_LABEL_KEYS, destVisible } from '../../../core/navigation/navigation';
import type { ClusterId } from '../../../core/routes/routes';
import { useText } from '../../../ui';
import { useModuleSettings } from '../../modules';
import styles from './ClusterTabs.module.css';

export interface ClusterTabsProps {
  cluster: ClusterId;
  active: string;
  className?: string;
}

// The row of pill links between the pages of one cluster; nothing when at
// most one of them is visible.
export function ClusterTabs({ cluster, active, className }: ClusterTabsProps) {
  const text = useText();
  const { settings } = useModuleSettings();
  const tabs = CLUSTERS[cluster].filter((tab) => destVisible(tab, settings));
  if (tabs.length <= 1) return null;
  return (
    <nav
      className={className ? `${styles.tabs} ${className}` : styles.tabs}
      aria-label={text(CLUSTER_LABEL_KEYS[cluster])}
    >
      {tabs.map((tab) => (
        <Link
          key={tab.href}
          to={tab.href}
          className={styles.tab}
          aria-current={tab.href === active ? 'page' : undefined}
        >
          {text(tab.labelKey)}
        </Link>
      ))}
    </nav>
  );
}
