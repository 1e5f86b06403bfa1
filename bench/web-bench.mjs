// The browser build's figures, printed as a table:
//   - the download (wasm + JavaScript + data + page), gzipped;
//   - the first frame drawn and the start screen ready, from navigation, in
//     headless Chromium (median of FW_WEB_RUNS, 5);
//   - the scripted player's frame in WebAssembly (node's V8, the engine
//     Chromium runs it on) against the same frames natively, same run
//     (median of FW_TICK_RUNS, 5, alternating), over all frames and warmed up.
//   node bench/web-bench.mjs WEB_BUILD/app/web NATIVE_BUILD/scene_digest
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {chromium} from '../tests/browser/node_modules/playwright-core/index.mjs';
import {serve} from '../app/web/serve.mjs';

const [webDir, nativeDigest] = process.argv.slice(2);
const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const files = ['fireworks.wasm', 'fireworks.js', 'fireworks.data', 'index.html'];
const gzipped = files.map((name) => zlib.gzipSync(fs.readFileSync(path.join(webDir, name)), {level: 9}).length);
const download = gzipped.reduce((a, b) => a + b, 0);

const {server, url} = await serve(webDir, '127.0.0.1', 0);
const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
        '--enable-unsafe-swiftshader', '--use-gl=angle', '--use-angle=swiftshader'],
});
const first = [], ready = [];
for (let run = 0; run < Number(process.env.FW_WEB_RUNS || 5); ++run) {
    // A new context each time: nothing cached, no saves.
    const context = await browser.newContext({hasTouch: true, isMobile: true, viewport: {width: 360, height: 640}, deviceScaleFactor: 2});
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.fwStatus && window.fwStatus.stage === 'StageStartScreen', null, {timeout: 60000, polling: 50});
    const times = await page.evaluate(() => window.fwTimes);
    first.push(times.firstFrame);
    ready.push(times.ready);
    await context.close();
}
await browser.close();
server.close();

// Both sides run the same scripted game (frames, seed, steps) and time it the
// same way, inside the program: node's start, the wasm compile and the scene's
// building stay out. The runs alternate, so a busy moment of the machine falls
// on both. V8 runs the first frames on its baseline compiler until its
// optimising one takes over, so the frames after a warm-up are shown apart.
const tick = (command, args) => {
    const run = spawnSync(command, args, {encoding: 'utf8', stdio: ['ignore', 'ignore', 'pipe']});
    const all = /^tick_us ([0-9.]+)$/m.exec(run.stderr || '');
    const warm = /^warm_tick_us ([0-9.]+)$/m.exec(run.stderr || '');
    if (run.status !== 0 || !all || !warm) throw new Error(`${command} ${args.join(' ')} failed: ${run.stderr}`);
    return {all: Number(all[1]), warm: Number(warm[1])};
};
const frames = ['2000', '1'];
const nativeRuns = [], wasmRuns = [];
for (let run = 0; run < Number(process.env.FW_TICK_RUNS || 5); ++run) {
    nativeRuns.push(tick(nativeDigest, frames));
    wasmRuns.push(tick('node', ['--no-experimental-fetch', path.join(webDir, 'scene_digest.js'), ...frames]));
}
const native = median(nativeRuns.map((r) => r.all)), wasm = median(wasmRuns.map((r) => r.all));
const nativeWarm = median(nativeRuns.map((r) => r.warm)), wasmWarm = median(wasmRuns.map((r) => r.warm));

const rows = [
    ['web download, gzipped', `${(download / 1e6).toFixed(2)} MB`, 'aim <= 1.5 MB',
        files.map((name, i) => `${name} ${(gzipped[i] / 1e3).toFixed(0)} KB`).join(', ')],
    ['web first frame', `${median(first).toFixed(0)} ms`, 'aim <= 400 ms', 'from navigation, headless Chromium'],
    ['web start screen ready', `${median(ready).toFixed(0)} ms`, 'aim <= 1500 ms', 'from navigation, headless Chromium'],
    ['scripted frame, wasm / native', `${(wasm / native).toFixed(2)}x`, 'aim <= 2x',
        `${wasm.toFixed(0)} us against ${native.toFixed(0)} us, 2000 frames, node ${process.versions.node}`],
    ['scripted frame after 300 frames, wasm / native', `${(wasmWarm / nativeWarm).toFixed(2)}x`, 'aim <= 2x',
        `${wasmWarm.toFixed(0)} us against ${nativeWarm.toFixed(0)} us`],
];
for (const row of rows) console.log(`| ${row.join(' | ')} |`);
