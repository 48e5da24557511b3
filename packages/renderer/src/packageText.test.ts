// @vitest-environment happy-dom
import { expect, it } from 'vitest';
import { packageTextFields } from './packageText';

const opf = (pkg: string, metadata: string, body: string) =>
  new DOMParser().parseFromString(
    `<package xmlns="http://www.idpf.org/2007/opf" version="3.0" ${pkg}><metadata xmlns:dc="http://purl.org/dc/elements/1.1/" ${metadata}>${body}</metadata></package>`,
    'application/xml',
  );

it.each([
  {
    name: 'own attributes',
    doc: opf(
      '',
      '',
      '<dc:title xml:lang="ar" dir="rtl">كتاب</dc:title><dc:creator xml:lang="en" dir="ltr">A</dc:creator>',
    ),
    fields: { titleLang: 'ar', titleDir: 'rtl', authorLang: 'en', authorDir: 'ltr' },
  },
  {
    name: "the package's language and direction",
    doc: opf('xml:lang="he" dir="rtl"', '', '<dc:title>ספר</dc:title><dc:creator>מחבר</dc:creator>'),
    fields: { titleLang: 'he', titleDir: 'rtl', authorLang: 'he', authorDir: 'rtl' },
  },
  {
    name: "the metadata element's language over the package's",
    doc: opf('xml:lang="en"', 'xml:lang="fa"', '<dc:title>کتاب</dc:title>'),
    fields: { titleLang: 'fa' },
  },
  {
    name: 'values that are not a language tag or a direction',
    doc: opf(
      '',
      '',
      '<dc:title xml:lang="x&quot;&gt;&lt;b" dir="sideways">T</dc:title><dc:creator dir="RTL">A</dc:creator>',
    ),
    fields: { authorDir: 'rtl' },
  },
  { name: 'no package', doc: null, fields: {} },
])('reads $name', ({ doc, fields }) => {
  expect(packageTextFields(doc)).toEqual(fields);
});
