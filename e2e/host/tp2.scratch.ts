import { createServer } from 'node:http';
import { AppSession } from '../lib/webdriver';
import { makeTempHome, INVOKE_IN_PAGE } from './lib/hostApp';
const MB = 64; const chunk = Buffer.alloc(1 << 20, 0x61);
const server = createServer((_q, res) => { res.writeHead(200, {'content-length': String(MB << 20)}); let sent = 0; const pump = () => { while (sent < MB) { sent++; if (!res.write(chunk)) return void res.once('drain', pump); } res.end(); }; pump(); });
await new Promise<void>((r) => server.listen(8787, '127.0.0.1', r));
const home = makeTempHome();
const app = await AppSession.start({ env: home.env, url: 'ovra-app://localhost/library' });
try {
  await app.run(`while (window.fetch.name === 'fetch') await new Promise(r => setTimeout(r, 50));`);
  for (let i = 0; i < 4; i++) console.log('web fetch', await app.run(`
    const t0 = performance.now(); const response = await fetch('/api/bench/body'); const reader = response.body.getReader(); let bytes = 0;
    for (;;) { const { done, value } = await reader.read(); if (done) break; bytes += value.byteLength; }
    return { bytes, mbps: bytes / 1048576 / ((performance.now() - t0) / 1000) };`));
  for (let i = 0; i < 4; i++) console.log('commands', await app.run(`${INVOKE_IN_PAGE}
    const t0 = performance.now();
    const rid = (await ovraInvoke('plugin:http|fetch', { clientConfig: { method: 'GET', url: 'http://127.0.0.1:8787/x', headers: [], data: null } })).result;
    await ovraInvoke('plugin:http|fetch_send', { rid }); let bytes = 0;
    for (;;) { const r = await ovraInvoke('plugin:http|fetch_read_body', { rid }); const b = new Uint8Array(await (await fetch('/__bridge/blob/' + r.result.blob)).arrayBuffer()); if (b[b.length - 1] === 1) break; bytes += b.length - 1; }
    return { bytes, mbps: bytes / 1048576 / ((performance.now() - t0) / 1000) };`));
} finally { await app.close(); server.close(); home.remove(); }
