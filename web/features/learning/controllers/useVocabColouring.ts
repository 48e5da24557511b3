// The reading screen's word colouring: one controller per open reflowable
// book, enabled while language learning is on, reloaded when word states
// change elsewhere (an import, a sync run).
import type { BookHandle } from '@ovra/renderer';
import { useEffect, useState } from 'react';
import type { KnownStats } from '../../../core/vocab';
import { getVocabStore } from '../stores/pageVocabStore';
import type { VocabStore } from '../stores/vocabStore';
import { onVocabChanged } from './vocabChanged';
import { VocabController } from './vocabController';

export interface VocabColouringOptions {
  /** The open book; fixed-layout books are never coloured. */
  handle: BookHandle | undefined;
  enabled: boolean;
  store?: VocabStore;
}

export interface VocabColouring {
  controller: VocabController | null;
  /** The current chapter's figure, null while off or unknown. */
  stats: KnownStats | null;
}

export function useVocabColouring({ handle, enabled, store }: VocabColouringOptions): VocabColouring {
  const [controller, setController] = useState<VocabController | null>(null);
  const [stats, setStats] = useState<KnownStats | null>(null);

  useEffect(() => {
    if (!handle || handle.isFixedLayout) return;
    const created = new VocabController({
      bridge: handle.vocab,
      lang: handle.metadata.language,
      store: store ?? getVocabStore(),
      onKnownStats: setStats,
    });
    setController(created);
    const stopListening = onVocabChanged(() => void created.refresh());
    return () => {
      stopListening();
      created.destroy();
      setController(null);
      setStats(null);
    };
  }, [handle, store]);

  useEffect(() => {
    if (!controller) return;
    if (enabled) void controller.enable();
    else controller.disable();
  }, [controller, enabled]);

  return { controller, stats };
}
