// Credentials kept in the desktop's secret storage, by name.
import { HostCommand } from '../../core/hostCommands';
import type { HostClient } from './client';

type Invoke = Pick<HostClient, 'invoke'>;

const MAX_SECRET_LENGTH = 64 * 1024;

function normalizeSecretName(name: string): string {
  if (!/^[A-Za-z0-9][A-Za-z0-9:._-]{0,127}$/.test(name))
    throw new TypeError(`Invalid secret name: ${name.slice(0, 64)}`);
  return name;
}

export async function setSecret(client: Invoke, name: string, value: string): Promise<void> {
  if (value.length > MAX_SECRET_LENGTH) throw new RangeError('The secret is too long to store');
  return client.invoke(HostCommand.SecretSet, { name: normalizeSecretName(name), value });
}

export async function getSecret(client: Invoke, name: string): Promise<string | null> {
  const value = await client.invoke(HostCommand.SecretGet, { name: normalizeSecretName(name) });
  return value !== null && value.length <= MAX_SECRET_LENGTH ? value : null;
}

export async function deleteSecret(client: Invoke, name: string): Promise<void> {
  return client.invoke(HostCommand.SecretDelete, { name: normalizeSecretName(name) });
}
