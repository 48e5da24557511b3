// The reader's custom fonts while a book is open: listed from the font
// store, imported and deleted from the settings panel, and given to the
// book as face rules. Each font's bytes become one blob URL for as long as
// the screen lives, so the sections share one copy rather than each
// parsing the whole file from a data URL.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { type CustomFont, type FontFaceSource, fontFaceCss } from '../../../core/reader/settings';
import { dataUrlToBlob, FontImportError, type FontImportFailure, fontRecordFromFile } from '../stores/fontFiles';
import type { FontStore } from '../stores/fontStore';

export interface CustomFontsState {
  fonts: CustomFont[];
  /** Face rules for the book, one per font that has its bytes. */
  faceCss: string;
  importError: FontImportFailure | null;
  importFont(file: File): Promise<void>;
  deleteFont(id: string): Promise<void>;
}

export function useCustomFonts(store: FontStore | undefined): CustomFontsState {
  const [fonts, setFonts] = useState<CustomFont[]>([]);
  const [importError, setImportError] = useState<FontImportFailure | null>(null);
  const urls = useRef(new Map<string, string>());

  const reload = useCallback(async () => {
    if (!store) return;
    // Without the database the menus offer the built-in fonts only.
    setFonts(await store.list().catch(() => []));
  }, [store]);

  useEffect(() => {
    void reload();
  }, [reload]);

  useEffect(() => {
    const owned = urls.current;
    return () => {
      for (const url of owned.values()) URL.revokeObjectURL(url);
      owned.clear();
    };
  }, []);

  const faces = useMemo(() => {
    const faces: FontFaceSource[] = [];
    const live = new Set<string>();
    for (const font of fonts) {
      let url = urls.current.get(font.id);
      if (!url) {
        const blob = font.dataUrl ? dataUrlToBlob(font.dataUrl) : undefined;
        if (!blob) continue;
        url = URL.createObjectURL(blob);
        urls.current.set(font.id, url);
      }
      live.add(font.id);
      faces.push({ family: font.family, format: font.format, url });
    }
    for (const [id, url] of urls.current) {
      if (live.has(id)) continue;
      URL.revokeObjectURL(url);
      urls.current.delete(id);
    }
    return faces;
  }, [fonts]);
  const faceCss = useMemo(() => fontFaceCss(faces), [faces]);

  // The same faces in the app's own document, so the panel can show each
  // font's name in the font itself. A FontFace takes the family as a name,
  // not as style text.
  useEffect(() => {
    if (typeof FontFace === 'undefined' || !document.fonts) return;
    const added: FontFace[] = [];
    for (const source of faces) {
      const face = new FontFace(source.family, `url("${source.url}")`);
      document.fonts.add(face);
      face.load().catch(() => undefined);
      added.push(face);
    }
    return () => {
      for (const face of added) document.fonts.delete(face);
    };
  }, [faces]);

  const importFont = useCallback(
    async (file: File) => {
      if (!store) return;
      try {
        await store.put(await fontRecordFromFile(file));
        setImportError(null);
      } catch (error) {
        setImportError(error instanceof FontImportError ? error.code : 'unsupportedFormat');
        return;
      }
      await reload();
    },
    [store, reload],
  );

  const deleteFont = useCallback(
    async (id: string) => {
      await store?.delete(id).catch(() => undefined);
      await reload();
    },
    [store, reload],
  );

  return { fonts, faceCss, importError, importFont, deleteFont };
}
