// The part of the frame that opens launch files, and says which did not
// open and why, over whatever page is showing.
import { useText } from '../../../ui';
import type { LaunchDeps } from '../controllers/useLaunchFiles';
import { useLaunchFiles } from '../controllers/useLaunchFiles';
import styles from './LaunchFiles.module.css';

export function LaunchFiles({ deps }: { deps: LaunchDeps | undefined }) {
  const text = useText();
  const { notices, dismiss } = useLaunchFiles(deps);
  if (notices.length === 0) return null;
  return (
    <div className={styles.notices}>
      {notices.map((notice) => (
        <p key={notice.id} role="alert" className={styles.notice} data-launch-notice>
          <span>{text(notice.key, notice.params)}</span>
          <button
            type="button"
            className={styles.dismiss}
            aria-label={text('launch.dismiss')}
            onClick={() => dismiss(notice.id)}
          >
            ✕
          </button>
        </p>
      ))}
    </div>
  );
}
