// Dictionary-form guesses for an inflected Korean word: particles and verb
// endings stripped, and contracted vowels taken apart by Hangul syllable
// arithmetic (a syllable is 0xAC00 + (21 × initial + medial) × 28 + final).

const SYLLABLE_FIRST = 0xac00;
const SYLLABLE_LAST = 0xd7a3;
const FINAL_NONE = 0;
const FINAL_NIEUN = 4; // ㄴ
const FINAL_SSANGSIOS = 20; // ㅆ, the past-tense marker

interface Syllable {
  initial: number;
  medial: number;
  final: number;
}

const PARTICLES = [
  '에게서',
  '한테서',
  '으로서',
  '으로써',
  '에서는',
  '에게',
  '한테',
  '께서',
  '으로',
  '이라',
  '처럼',
  '보다',
  '까지',
  '부터',
  '조차',
  '마저',
  '밖에',
  '에서',
  '이며',
  '이고',
  '이나',
  '은',
  '는',
  '이',
  '가',
  '을',
  '를',
  '와',
  '과',
  '의',
  '도',
  '만',
  '에',
  '로',
  '께',
];

const VERB_ENDINGS = [
  '었습니다',
  '았습니다',
  '였습니다',
  '겠습니다',
  '습니다',
  '었어요',
  '았어요',
  '였어요',
  '으세요',
  '으셨어요',
  '으면서',
  '으니까',
  '으려고',
  '어요',
  '아요',
  '여요',
  '세요',
  '네요',
  '는데요',
  '은데요',
  '거든요',
  '잖아요',
  '었어',
  '았어',
  '였어',
  '었다',
  '았다',
  '였다',
  '는다',
  '으면',
  '으니',
  '어서',
  '아서',
  '여서',
  '면서',
  '려고',
  '지만',
  '는데',
  '은데',
  '도록',
  '거나',
  '든지',
  '구나',
  '군요',
  '잖아',
  '니까',
  '고',
  '지',
  '며',
  '면',
  '게',
  '음',
  '기',
  '어',
  '아',
  '다',
];

/**
 * The medials a contracted medial may have come from: 하+었 → 했 keeps ㅐ,
 * 가+아 → 가 keeps ㅏ, 오+아 → 와, 주+어 → 줘, 마시+어 → 마셔 and so on.
 */
const CONTRACTIONS: Readonly<Record<number, readonly number[]>> = {
  0: [0],
  1: [0, 1],
  4: [4, 18],
  5: [5],
  6: [20, 6],
  9: [8],
  10: [11],
  14: [13],
};

function decompose(char: string | undefined): Syllable | null {
  const code = char?.codePointAt(0);
  if (code === undefined || code < SYLLABLE_FIRST || code > SYLLABLE_LAST) return null;
  const n = code - SYLLABLE_FIRST;
  return { initial: Math.floor(n / 588), medial: Math.floor(n / 28) % 21, final: n % 28 };
}

function compose({ initial, medial, final }: Syllable): string {
  return String.fromCodePoint(SYLLABLE_FIRST + (21 * initial + medial) * 28 + final);
}

/** Ordered dictionary-form guesses for `word`; none when it does not end in a Hangul syllable. */
export function koDeinflect(word: string): string[] {
  const t = word.trim();
  const results: string[] = [];
  const add = (form: string) => {
    if (form !== '' && form !== t && !results.includes(form)) results.push(form);
  };
  const chars = Array.from(t);
  if (!decompose(chars.at(-1))) return results;

  for (const particle of PARTICLES) {
    if (t.length > particle.length && t.endsWith(particle)) add(t.slice(0, -particle.length));
  }
  for (const ending of VERB_ENDINGS) {
    const stem = t.slice(0, -ending.length);
    if (t.length > ending.length && t.endsWith(ending) && stem !== '') add(`${stem}다`);
  }

  // Contracted past tense: the last syllable carrying ㅆ holds the stem's vowel.
  for (let i = chars.length - 1; i >= 0; i--) {
    const syllable = decompose(chars[i]);
    if (syllable?.final !== FINAL_SSANGSIOS) continue;
    const before = chars.slice(0, i).join('');
    for (const medial of CONTRACTIONS[syllable.medial] ?? []) {
      add(`${before}${compose({ initial: syllable.initial, medial, final: FINAL_NONE })}다`);
    }
    break;
  }

  // Contracted polite form: the vowel before an optional 요.
  const polite = t.endsWith('요') ? chars.slice(0, -1) : chars;
  const last = decompose(polite.at(-1));
  if (last && last.final === FINAL_NONE) {
    const before = polite.slice(0, -1).join('');
    for (const medial of CONTRACTIONS[last.medial] ?? []) {
      add(`${before}${compose({ initial: last.initial, medial, final: FINAL_NONE })}다`);
    }
  }

  // ㄴ-present: 간다 → 가다.
  if (t.endsWith('다') && chars.length >= 2) {
    const syllable = decompose(chars.at(-2));
    if (syllable?.final === FINAL_NIEUN) {
      add(`${chars.slice(0, -2).join('')}${compose({ ...syllable, final: FINAL_NONE })}다`);
    }
  }
  return results;
}
