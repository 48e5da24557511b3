import type { ReactNode } from 'react';
import { Link } from 'react-router';
import type { IconName } from '../core/navigation/iconNames';
import { Icon } from './Icon';
import styles from './SettingsList.module.css';

// The building blocks of every settings page: titled groups of rows.

export function SettingsGroup({ title, children }: { title?: string; children: ReactNode }) {
  return (
    <section className={styles.group}>
      {title && <h2 className={styles.groupTitle}>{title}</h2>}
      <div className={styles.card}>{children}</div>
    </section>
  );
}

// What every row starts with: an optional icon, then its label and hint.
function RowLead({ icon, label, hint }: { icon?: IconName; label: string; hint?: string }) {
  return (
    <>
      {icon && (
        <span className={styles.icon}>
          <Icon name={icon} size={20} />
        </span>
      )}
      <span className={styles.text}>
        <span className={styles.label}>{label}</span>
        {hint && <span className={styles.hint}>{hint}</span>}
      </span>
    </>
  );
}

export interface SettingsLinkProps {
  to: string;
  label: string;
  icon?: IconName;
  value?: string;
  hint?: string;
  // Opens outside the router (mail client, external page).
  external?: boolean;
  onClick?: () => void;
}

export function SettingsLink({ to, label, icon, value, hint, external, onClick }: SettingsLinkProps) {
  const body = (
    <>
      <RowLead icon={icon} label={label} hint={hint} />
      {value && <span className={styles.value}>{value}</span>}
      <Icon name="chevronRight" size={18} className={styles.chevron} />
    </>
  );
  if (external) {
    return (
      <a
        className={styles.row}
        href={to}
        onClick={
          onClick &&
          ((e) => {
            e.preventDefault();
            onClick();
          })
        }
      >
        {body}
      </a>
    );
  }
  return (
    <Link className={styles.row} to={to}>
      {body}
    </Link>
  );
}

export interface SettingsSwitchProps {
  label: string;
  hint?: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
  icon?: IconName;
  disabled?: boolean;
}

export function SettingsSwitch({ label, hint, checked, onChange, icon, disabled }: SettingsSwitchProps) {
  return (
    <label className={styles.row}>
      <RowLead icon={icon} label={label} hint={hint} />
      <input
        type="checkbox"
        role="switch"
        className={styles.switch}
        checked={checked}
        aria-checked={checked}
        disabled={disabled}
        onChange={(e) => onChange(e.target.checked)}
      />
    </label>
  );
}

export function SettingsField({
  label,
  hint,
  icon,
  children,
}: {
  label: string;
  hint?: string;
  icon?: IconName;
  children: ReactNode;
}) {
  return (
    <div className={styles.row}>
      <RowLead icon={icon} label={label} hint={hint} />
      <span className={styles.control}>{children}</span>
    </div>
  );
}

export function SettingsNote({ children }: { children: ReactNode }) {
  return <p className={styles.note}>{children}</p>;
}

export const settingsStyles = styles;
