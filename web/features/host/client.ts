// The typed face of the transport: commands by their declared names with
// checked results, and host events delivered to subscribed handlers.
import {
  HostCommand,
  resolveHostResult,
  type HostCommandArgs,
  type HostCommandName,
  type HostCommandResult,
} from '../../core/hostCommands';
import type { HostEventMessage, HostEventSource, HostTransport } from './transport';

export type UnlistenFn = () => Promise<void>;
export type HostEventHandler<T> = (payload: T) => void;

export interface HostClient {
  invoke<C extends HostCommandName>(cmd: C, args: HostCommandArgs<C>): Promise<HostCommandResult<C>>;
  // Subscribes to a host event; resolves once the host has registered it.
  listen<T = unknown>(event: string, handler: HostEventHandler<T>): Promise<UnlistenFn>;
  fetchBlob(token: string): Promise<Uint8Array>;
  upload(bytes: ArrayBuffer | Uint8Array): Promise<string>;
}

interface Subscription {
  event: string;
  handler: HostEventHandler<unknown>;
  id: number | null;
}

export function createHostClient(transport: HostTransport, events: HostEventSource): HostClient {
  const subscriptions = new Set<Subscription>();
  let detach: (() => void) | null = null;

  function dispatch(message: HostEventMessage): void {
    for (const sub of [...subscriptions]) {
      if (sub.event !== message.event) continue;
      if (message.id !== undefined && sub.id !== message.id) continue;
      sub.handler(message.payload);
    }
  }

  async function invoke<C extends HostCommandName>(cmd: C, args: HostCommandArgs<C>): Promise<HostCommandResult<C>> {
    return resolveHostResult(cmd, await transport.invoke(cmd, args));
  }

  async function listen<T>(event: string, handler: HostEventHandler<T>): Promise<UnlistenFn> {
    // Deliver from the moment of asking: an event may arrive before the
    // host's answer to the subscription does.
    const sub: Subscription = { event, handler: handler as HostEventHandler<unknown>, id: null };
    subscriptions.add(sub);
    detach ??= events.subscribe(dispatch);
    try {
      sub.id = await invoke(HostCommand.EventListen, { event });
    } catch (error) {
      subscriptions.delete(sub);
      throw error;
    }
    let removed = false;
    return async () => {
      if (removed) return;
      removed = true;
      subscriptions.delete(sub);
      if (subscriptions.size === 0 && detach) {
        detach();
        detach = null;
      }
      await invoke(HostCommand.EventUnlisten, { event, id: sub.id as number });
    };
  }

  return {
    invoke,
    listen,
    fetchBlob: (token) => transport.fetchBlob(token),
    upload: (bytes) => transport.upload(bytes),
  };
}
