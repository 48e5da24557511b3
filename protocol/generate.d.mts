export interface HostProtocol {
  app: { id: string; version: string; scheme: string; host: string; origin: string };
  commands: Array<{ name: string; id: string; args: Array<{ name: string; kind: string; optional: boolean }> }>;
  errorCodes: string[];
  cancellationCode: string;
  buildSettingDefaults: Record<string, string>;
  [section: string]: unknown;
}

export declare const PROTOCOL_FILE: string;
export declare const TS_MODULE_FILE: string;
export declare function pascalName(name: string): string;
export declare function camelName(name: string): string;
export declare function readProtocol(file?: string): HostProtocol;
export declare function renderCppHeader(protocol: HostProtocol): string;
export declare function renderTsModule(protocol: HostProtocol): string;
