// Unspaced scripts whose word boundaries come from the platform's ICU
// dictionaries: the words Node's ICU gives for each text. The real webview's
// own ICU is checked against the same table.

export interface SegmentationCase {
  lang: string;
  text: string;
  words: string[];
}

export const UNSPACED_SEGMENTATION_CASES: readonly SegmentationCase[] = [
  {
    lang: 'zh-CN',
    text: '我们今天在图书馆里读了一本很有意思的书。',
    words: ['我们', '今天', '在', '图书', '馆', '里', '读了', '一本', '很', '有意思', '的', '书'],
  },
  {
    lang: 'zh-TW',
    text: '他說中文說得很好，我們都聽得懂。',
    words: ['他說', '中文', '說得', '很好', '我們', '都', '聽得懂'],
  },
  { lang: 'zh-CN', text: 'ＡＢＣ和abc都是字母。', words: ['ＡＢＣ', '和', 'abc', '都是', '字母'] },
  {
    lang: 'ja',
    text: '私は日本語を勉強しています。',
    words: ['私', 'は', '日本語', 'を', '勉強', 'し', 'てい', 'ます'],
  },
  {
    lang: 'ja',
    text: 'カタカナのコンピューターを使う東京大学の学生。',
    words: ['カタカナ', 'の', 'コンピューター', 'を', '使う', '東京', '大学', 'の', '学生'],
  },
  { lang: 'th', text: 'ฉันชอบอ่านหนังสือภาษาไทย', words: ['ฉัน', 'ชอบ', 'อ่าน', 'หนังสือ', 'ภาษา', 'ไทย'] },
  { lang: 'th', text: 'วันนี้อากาศดีมากครับ', words: ['วัน', 'นี้', 'อากาศ', 'ดี', 'มาก', 'ครับ'] },
];
