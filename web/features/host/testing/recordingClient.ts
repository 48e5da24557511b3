// A host client whose transport records each command and answers from a
// table, for tests of the thin command wrappers.
import { createHostClient, type HostClient } from '../client';

export function createRecordingClient(answers: Record<string, unknown> = {}) {
  const calls: Array<[string, unknown]> = [];
  const client: HostClient = createHostClient(
    {
      invoke: async (cmd, args) => {
        calls.push([cmd, args]);
        return answers[cmd] ?? null;
      },
      fetchBlob: async () => new Uint8Array(),
      upload: async () => 'token',
    },
    { subscribe: () => () => undefined },
  );
  return { client, calls };
}
