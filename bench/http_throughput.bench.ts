// Body throughput of the host's HTTP client into the page: the page fetches a
// large body from a loopback stand-in for the web service through the
// application's own routed fetch (host commands, body read in chunks, each
// chunk's bytes over the host's byte channel) and counts what arrives.

import { createServer } from 'node:http';
import { makeTempHome } from '../e2e/host/lib/hostApp';
import { AppSession, canDriveApp } from '../e2e/lib/webdriver';
import { report } from './lib/report';

const BODY_MB = 64;
const RUNS = 5;
const PORT = 8787; // The default web service origin of development builds.

const chunk = Buffer.alloc(1024 * 1024, 0x61);

async function main(): Promise<void> {
  if (!canDriveApp()) throw new Error('build/ovra, WebKitWebDriver and a display are needed');
  const server = createServer((_request, response) => {
    response.writeHead(200, {
      'content-type': 'application/octet-stream',
      'content-length': String(BODY_MB * chunk.length),
    });
    let sent = 0;
    const pump = (): void => {
      while (sent < BODY_MB) {
        sent++;
        if (!response.write(chunk)) return void response.once('drain', pump);
      }
      response.end();
    };
    pump();
  });
  await new Promise<void>((resolve) => server.listen(PORT, '127.0.0.1', resolve));
  const home = makeTempHome();
  const session = await AppSession.start({ env: home.env, url: 'ovra-app://localhost/index.html' });
  try {
    const rates: number[] = [];
    for (let run = 0; run <= RUNS; run++) {
      const result = await session.run<{ bytes: number; ms: number }>(`
        // The app replaces fetch during its first render; wait for it.
        while (!window[Symbol.for('ovra.hostFetchRouting')]) await new Promise((r) => setTimeout(r, 20));
        const t0 = performance.now();
        const response = await fetch('/api/bench/body');
        const reader = response.body.getReader();
        let bytes = 0;
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          bytes += value.byteLength;
        }
        return { bytes, ms: performance.now() - t0 };
      `);
      if (result.bytes !== BODY_MB * chunk.length) throw new Error(`received ${result.bytes} bytes`);
      if (run > 0) rates.push(result.bytes / (1024 * 1024) / (result.ms / 1000));
    }
    report(`http_body_into_page_${BODY_MB}mb`, rates, 'MB/s', { kind: 'min', value: 60 });
  } finally {
    await session.close();
    server.close();
    home.remove();
  }
}

await main();
