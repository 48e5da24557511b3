import { useNavigate } from 'react-router';
import { MODULE_LABEL_KEYS, PROFILE_LABEL_KEYS } from '../../core/modules/moduleLabels';
import { PROFILE_EXTRA_MODULES, resolveWorkspaceProfile, type WorkspaceProfile } from '../../core/modules/modules';
import type { IconName } from '../../core/navigation/iconNames';
import { Icon, useText } from '../../ui';
import { WordMark } from '../../features/frame';
import { useModuleSettings } from '../../features/modules';
import page from '../shared/StandalonePage.module.css';
import tile from '../shared/Tile.module.css';
import styles from './OnboardingPage.module.css';

const CHOICES: readonly { profile: WorkspaceProfile; icon: IconName }[] = [
  { profile: 'reader', icon: 'library' },
  { profile: 'language-learner', icon: 'translate' },
  { profile: 'listener', icon: 'headphones' },
  { profile: 'manga-reader', icon: 'columns' },
  { profile: 'news-reader', icon: 'news' },
  { profile: 'scripture-study', icon: 'bookmark' },
  { profile: 'student', icon: 'learn' },
  { profile: 'researcher', icon: 'search' },
  { profile: 'social', icon: 'person' },
];

export function OnboardingPage() {
  const text = useText();
  const navigate = useNavigate();
  const { settings, setProfile } = useModuleSettings();
  const chosen = resolveWorkspaceProfile(settings.workspaceProfile);
  return (
    <main id="main" className={page.page}>
      <div className={`${page.card} ${page.wide}`}>
        <WordMark />
        <h1 className={page.heading}>{text('onboarding.title')}</h1>
        <p className={page.body}>{text('onboarding.lead')}</p>
        <ul className={styles.grid}>
          {CHOICES.map(({ profile, icon }) => {
            const extras = PROFILE_EXTRA_MODULES[profile];
            const current = chosen === profile;
            return (
              <li key={profile}>
                <button
                  type="button"
                  className={`${tile.tile} ${styles.card}`}
                  aria-pressed={current}
                  data-profile={profile}
                  onClick={() => {
                    setProfile(profile);
                    navigate('/library');
                  }}
                >
                  <span className={tile.icon}>
                    <Icon name={icon} size={24} />
                  </span>
                  <span className={styles.text}>
                    <span className={styles.label}>{text(PROFILE_LABEL_KEYS[profile])}</span>
                    <span className={styles.modules}>
                      {extras.length
                        ? extras.map((m) => text(MODULE_LABEL_KEYS[m])).join(' · ')
                        : text('onboarding.coreOnly')}
                    </span>
                  </span>
                  {current && <Icon name="check" size={20} className={styles.check} />}
                </button>
              </li>
            );
          })}
        </ul>
      </div>
    </main>
  );
}
