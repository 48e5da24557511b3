import { useEffect } from 'react';
import { Link } from 'react-router';
import {
  CLOZE_BLANK,
  clozeBlankedText,
  formatInterval,
  MASTERY_LEVELS,
  RATINGS,
  reviewBookLink,
  reviewKeyAction,
  selectReviewContext,
  type SrsCard,
  type SrsCardType,
  type SrsNote,
} from '../../../core/srs';
import {
  MAX_REVIEWS_OPTIONS,
  NEW_PER_DAY_OPTIONS,
  RETENTION_OPTIONS,
  SRS_CARD_TYPES,
  type SchedulingChoice,
} from '../../../core/settings';
import type { MessageKey } from '../../../i18n';
import { AppShell } from '../../frame';
import { useText } from '../../../ui';
import { type ReviewSessionDeps, type ReviewSettings, useReviewSession } from '../controllers/useReviewSession';
import styles from './ReviewScreen.module.css';

const RATING_KEYS: Record<number, MessageKey> = { 1: 'srs.again', 2: 'srs.hard', 3: 'srs.good', 4: 'srs.easy' };
const TYPE_KEYS: Record<SrsCard['type'], MessageKey> = {
  recognition: 'srs.typeRecognition',
  production: 'srs.typeProduction',
  cloze: 'srs.typeCloze',
  listening: 'srs.typeListening',
};
const LEVEL_KEYS: Record<(typeof MASTERY_LEVELS)[number], MessageKey> = {
  new: 'srs.levelNew',
  learning: 'srs.levelLearning',
  young: 'srs.levelYoung',
  mature: 'srs.levelMature',
  mastered: 'srs.levelMastered',
};

/** Whether a key press is typing into a field, which never drives the session. */
function isTyping(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(target.tagName);
}

// The review page: the deck's counts and mastery, then a session of cards
// driven by buttons or entirely by keyboard. Every headword, meaning and
// sentence is inserted as text.
export function ReviewScreen({ deps }: { deps: ReviewSessionDeps }) {
  const text = useText();
  const review = useReviewSession(deps);
  const { phase, revealed, card } = review;

  useEffect(() => {
    if (phase !== 'card') return;
    const onKey = (event: KeyboardEvent) => {
      const action = reviewKeyAction(event, revealed, isTyping(event.target));
      if (action === undefined || event.repeat) return;
      event.preventDefault();
      if (action === 'reveal') review.reveal();
      else if (action === 'bury') void review.bury();
      else if (action === 'suspend') void review.suspend();
      else void review.rate(action.rate);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [phase, revealed, review]);

  if (phase === 'loading') return <AppShell active="learn" title={text('nav.review')} />;
  if (phase === 'error') {
    return (
      <AppShell active="learn" title={text('nav.review')}>
        <p role="alert">{text('srs.loadError')}</p>
      </AppShell>
    );
  }

  const { overview } = review;
  return (
    <AppShell
      active="learn"
      title={text('nav.review')}
      actions={
        phase === 'card' ? <span className={styles.left}>{text('srs.left', { count: review.left })}</span> : undefined
      }
    >
      <div className={styles.page}>
        {phase === 'start' && overview.totalCards === 0 && (
          <section className={styles.empty}>
            <h2>{text('srs.noCards')}</h2>
            <p>{text('srs.noCardsHint')}</p>
            <Link className={styles.primary} to="/library">
              {text('srs.startReading')}
            </Link>
          </section>
        )}
        {phase === 'start' && overview.totalCards > 0 && (
          <section className={styles.start}>
            <p className={styles.counts}>
              {text('srs.due', { count: overview.counts.due })} · {text('srs.new', { count: overview.counts.newCount })}
            </p>
            {overview.suspendedAll > 0 && (
              <button type="button" className={styles.secondary} onClick={() => void review.unsuspendAll()}>
                {text('srs.unsuspend', { count: overview.suspendedAll })}
              </button>
            )}
            <MasteryBar mastery={overview.mastery} />
            {review.settings && <StudyOptions settings={review.settings} onChange={review.changeSettings} />}
            {overview.typesEnabled ? (
              <button
                type="button"
                className={styles.primary}
                disabled={!overview.canStart}
                onClick={review.start}
                // biome-ignore lint/a11y/noAutofocus: the start button is the page's one action, so Enter begins
                autoFocus
              >
                {overview.canStart ? text('srs.start') : text('srs.caughtUp')}
              </button>
            ) : (
              <p>{text('srs.noTypes')}</p>
            )}
          </section>
        )}
        {phase === 'card' && card && review.note && (
          <CardView card={card} note={review.note} revealed={revealed} onReveal={review.reveal} />
        )}
        {phase === 'card' && card && (
          <div className={styles.actions}>
            {revealed ? (
              <div className={styles.ratings} role="group" aria-label={text('srs.rate')}>
                {RATINGS.map((rating) => (
                  <button
                    key={rating}
                    type="button"
                    className={styles.rating}
                    data-ovra-rating={rating}
                    onClick={() => void review.rate(rating)}
                  >
                    <span className={styles.key}>{rating}</span> {text(RATING_KEYS[rating] as MessageKey)}
                    <span className={styles.interval}>{formatInterval(review.previews?.[rating] ?? 0)}</span>
                  </button>
                ))}
              </div>
            ) : (
              <button type="button" className={styles.primary} onClick={review.reveal}>
                {text('srs.showAnswer')}
              </button>
            )}
            <div className={styles.aside}>
              <button type="button" className={styles.secondary} onClick={() => void review.bury()}>
                {text('srs.bury')} <span className={styles.key}>B</span>
              </button>
              <button type="button" className={styles.secondary} onClick={() => void review.suspend()}>
                {text('srs.suspend')} <span className={styles.key}>S</span>
              </button>
            </div>
          </div>
        )}
        {phase === 'done' && (
          <section className={styles.start}>
            <p className={styles.counts}>{text('srs.caughtUp')}</p>
            <button
              type="button"
              className={styles.primary}
              onClick={review.backToStart}
              // biome-ignore lint/a11y/noAutofocus: the page's one action at the end of a session
              autoFocus
            >
              {text('srs.reviewAgain')}
            </button>
          </section>
        )}
      </div>
    </AppShell>
  );
}

function StudyOptions({
  settings,
  onChange,
}: {
  settings: ReviewSettings;
  onChange: (patch: Partial<ReviewSettings>) => Promise<void>;
}) {
  const text = useText();
  const { scheduling, cardTypes } = settings;
  const setScheduling = (patch: Partial<SchedulingChoice>) =>
    void onChange({ scheduling: { ...scheduling, ...patch } });
  const toggleType = (type: SrsCardType) =>
    void onChange({
      cardTypes: cardTypes.includes(type) ? cardTypes.filter((t) => t !== type) : [...cardTypes, type],
    });
  return (
    <div className={styles.options}>
      <fieldset className={styles.group}>
        <legend>{text('srs.cardTypes')}</legend>
        <div className={styles.chips}>
          {SRS_CARD_TYPES.map((type) => (
            <button
              key={type}
              type="button"
              className={styles.chip}
              aria-pressed={cardTypes.includes(type)}
              onClick={() => toggleType(type)}
            >
              {text(TYPE_KEYS[type])}
            </button>
          ))}
        </div>
      </fieldset>
      <fieldset className={styles.group}>
        <legend>{text('srs.studyOptions')}</legend>
        <label className={styles.option}>
          {text('srs.scheduler')}
          <select
            value={scheduling.engine}
            onChange={(event) => setScheduling({ engine: event.target.value === 'sm2' ? 'sm2' : 'fsrs' })}
          >
            <option value="fsrs">FSRS</option>
            <option value="sm2">SM-2</option>
          </select>
        </label>
        <NumberChoice
          label={text('srs.newPerSession')}
          value={scheduling.newPerDay}
          options={NEW_PER_DAY_OPTIONS}
          onChange={(newPerDay) => setScheduling({ newPerDay })}
        />
        <NumberChoice
          label={text('srs.maxReviews')}
          value={scheduling.maxReviews}
          options={MAX_REVIEWS_OPTIONS}
          onChange={(maxReviews) => setScheduling({ maxReviews })}
        />
        {scheduling.engine === 'fsrs' && (
          <NumberChoice
            label={text('srs.retention')}
            value={scheduling.desiredRetention}
            options={RETENTION_OPTIONS}
            format={(value) => `${Math.round(value * 100)}%`}
            onChange={(desiredRetention) => setScheduling({ desiredRetention })}
          />
        )}
      </fieldset>
    </div>
  );
}

function NumberChoice({
  label,
  value,
  options,
  format = String,
  onChange,
}: {
  label: string;
  value: number;
  options: readonly number[];
  format?: (value: number) => string;
  onChange: (value: number) => void;
}) {
  return (
    <label className={styles.option}>
      {label}
      <select value={String(value)} onChange={(event) => onChange(Number(event.target.value))}>
        {options.map((option) => (
          <option key={option} value={String(option)}>
            {format(option)}
          </option>
        ))}
      </select>
    </label>
  );
}

function MasteryBar({ mastery }: { mastery: Record<(typeof MASTERY_LEVELS)[number], number> }) {
  const text = useText();
  const total = MASTERY_LEVELS.reduce((sum, level) => sum + mastery[level], 0);
  return (
    <figure className={styles.mastery} aria-label={text('srs.mastery')}>
      <div className={styles.bar}>
        {MASTERY_LEVELS.map((level) =>
          mastery[level] > 0 ? (
            <span
              key={level}
              className={styles.segment}
              data-ovra-level={level}
              style={{ flexGrow: total === 0 ? 0 : mastery[level] / total }}
            />
          ) : null,
        )}
      </div>
      <figcaption className={styles.legend}>
        {MASTERY_LEVELS.map((level) => (
          <span key={level} data-ovra-level={level}>
            {text(LEVEL_KEYS[level])} {mastery[level]}
          </span>
        ))}
      </figcaption>
    </figure>
  );
}

function CardView({
  card,
  note,
  revealed,
  onReveal,
}: {
  card: SrsCard;
  note: SrsNote;
  revealed: boolean;
  onReveal: () => void;
}) {
  const text = useText();
  const selected = selectReviewContext(note, card.type, card.reps);
  const sentence = selected.context?.sentence;
  const example =
    selected.total > 1 && card.type !== 'listening'
      ? text('srs.example', { index: selected.index + 1, total: selected.total })
      : undefined;
  const link = reviewBookLink(selected.context, note);
  return (
    <article className={styles.card} data-ovra-card-type={card.type} lang={note.lang === 'und' ? undefined : note.lang}>
      <p className={styles.badges}>
        {card.state === 'new' && <span className={styles.badge}>{text('srs.badgeNew')}</span>}
        <span className={styles.badge}>{text(TYPE_KEYS[card.type])}</span>
        {example && <span className={styles.example}>{example}</span>}
      </p>
      <div className={styles.front}>
        {card.type === 'recognition' && (
          <>
            <p className={styles.headword}>{note.headword}</p>
            {sentence && <p className={styles.sentence}>{sentence}</p>}
          </>
        )}
        {card.type === 'production' && (
          <>
            <p className={styles.definition}>{note.definition ?? '—'}</p>
            <p className={styles.prompt}>{text('srs.recallWord')}</p>
          </>
        )}
        {card.type === 'cloze' && sentence && (
          <p className={styles.sentence}>{clozeBlankedText(sentence, note.headword, CLOZE_BLANK) ?? sentence}</p>
        )}
        {card.type === 'listening' && (
          <>
            <button type="button" className={styles.play} onClick={() => speak(sentence ?? note.headword, note.lang)}>
              ▶
            </button>
            <p className={styles.prompt}>{text('srs.listenPrompt')}</p>
          </>
        )}
      </div>
      {revealed ? (
        <div className={styles.back} data-ovra-answer="">
          <p className={styles.headword}>{note.headword}</p>
          {note.reading && <p className={styles.reading}>{note.reading}</p>}
          {card.type !== 'production' && <p className={styles.definition}>{note.definition ?? '—'}</p>}
          {card.type !== 'recognition' && sentence && <p className={styles.sentence}>{sentence}</p>}
          {link && (
            <Link className={styles.link} to={link}>
              {text('srs.openInBook')}
            </Link>
          )}
        </div>
      ) : (
        <button type="button" className={styles.hidden} onClick={onReveal} tabIndex={-1} aria-hidden="true" />
      )}
    </article>
  );
}

/** Speaks a text with the platform's voices, cancelling anything still being said. */
function speak(textToSay: string, lang: string): void {
  if (typeof speechSynthesis === 'undefined') return;
  speechSynthesis.cancel();
  const utterance = new SpeechSynthesisUtterance(textToSay);
  if (lang !== 'und') utterance.lang = lang;
  speechSynthesis.speak(utterance);
}
