// The state of a multi-file import for a screen: progress while it runs, the
// summary afterwards, and opening the book when a single new one came in.
import { useCallback, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { openBookPath } from '../../../core/routes/paths';
import { type ImportOne, type ImportProgress, type ImportSummary, importFiles } from './importFiles';
import { notifyLibraryChange } from './libraryChange';

export interface ImportState {
  progress: ImportProgress | null;
  summary: ImportSummary | null;
  start: (files: readonly File[]) => void;
  dismiss: () => void;
}

export function useImportFiles(importOne: ImportOne | undefined, knownHashes: () => ReadonlySet<string>): ImportState {
  const navigate = useNavigate();
  const [progress, setProgress] = useState<ImportProgress | null>(null);
  const [summary, setSummary] = useState<ImportSummary | null>(null);
  const running = useRef(false);

  const start = useCallback(
    (files: readonly File[]) => {
      if (!importOne || files.length === 0 || running.current) return;
      running.current = true;
      setSummary(null);
      importFiles(files, importOne, { knownHashes: knownHashes(), onProgress: setProgress })
        .then((result) => {
          notifyLibraryChange();
          const single = result.single;
          if (single && result.added.length === 1)
            navigate(openBookPath({ hash: single.hash, format: single.audio ? 'AUDIO' : 'EPUB' }));
          else setSummary(result);
        })
        .finally(() => {
          running.current = false;
          setProgress(null);
        });
    },
    [importOne, knownHashes, navigate],
  );

  return { progress, summary, start, dismiss: useCallback(() => setSummary(null), []) };
}
