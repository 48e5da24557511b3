import styles from './BrandMark.module.css';

// The word mark's emblem: an open page with a bookmark ribbon.
export function BrandMark({ size = 30 }: { size?: number }) {
  return (
    <svg className={styles.mark} width={size} height={size} viewBox="0 0 32 32" aria-hidden="true" focusable="false">
      <rect width="32" height="32" rx="9" className={styles.tile} />
      <path
        d="M7 10.5c3-1.4 6.2-1.2 8.2.6v12.4c-2.2-1.6-5.2-1.8-8.2-.6zM25 10.5c-3-1.4-6.2-1.2-8.2.6v12.4c2.2-1.6 5.2-1.8 8.2-.6z"
        className={styles.page}
      />
      <path d="M20.5 8h3v7l-1.5-1.2-1.5 1.2z" className={styles.ribbon} />
    </svg>
  );
}

export function WordMark() {
  return (
    <span className={styles.wordmark}>
      <BrandMark size={36} />
      <span className={styles.name}>Ovra</span>
    </span>
  );
}
