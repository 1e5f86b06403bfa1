// The web build played as a phone would, in Debian's three browser engines
// (Chromium, Firefox ESR, WebKitGTK) side by side: a portrait screen, real
// touch where the engine delivers it (WebKitGTK gives only mouse pointers), a
// scripted game that launches a firework, a reload that keeps the saves, and
// sound. Any page error or console error fails that engine's run, and each
// failure names its engine.
//   node tests/browser/play.test.mjs BUILD/app/web [chromium,firefox,webkit]
// Firefox and WebKitGTK need a display: without one the test runs itself
// under xvfb-run.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {serve} from '../../app/web/serve.mjs';
import {engines} from './engines.mjs';

const names = (process.argv[3] || process.env.FW_BROWSERS || 'chromium,firefox,webkit').split(',').filter(Boolean);
for (const name of names) if (!engines[name]) throw new Error(`no engine "${name}"; known: ${Object.keys(engines)}`);
if (!process.env.DISPLAY && names.some((n) => n !== 'chromium')) {
    const run = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', process.execPath, fileURLToPath(import.meta.url),
        ...process.argv.slice(2)], {stdio: 'inherit'});
    process.exit(run.status === null ? 1 : run.status);
}

const root = path.resolve(process.argv[2] || 'build/web/app/web');
const {server, url: base} = await serve(root, '127.0.0.1', 0);
const began = Date.now();

// One engine plays the whole road; what it says and how it fails carry its name.
async function road(name) {
    const say = (text) => console.log(`${name} ${((Date.now() - began) / 1000).toFixed(1)} s: ${text}`);
    const fail = (message) => {
        throw new Error(message);
    };
    const browser = await engines[name]();
    let page;
    const problems = () => (page ? page.problems : []);
    const shot = (file) => path.join(process.env.FW_BROWSER_SHOTS, `${name}-${file}.png`);
    try {
        const openPhone = async (width, height, ratio) => {
            if (page) await page.close();
            page = await browser.openPhone(width, height, ratio);
            return page;
        };
        // WebKitGTK here draws at one device pixel per CSS pixel.
        const ratio = name === 'webkit' ? 1 : 2;
        await openPhone(360, 640, ratio);

        // Polls the game's own report until it says what we wait for.
        const waitFor = async (what, test, seconds) => {
            const deadline = Date.now() + seconds * 1000;
            for (;;) {
                const s = await page.evaluate(() => window.fwStatus || null);
                if (s && test(s)) return s;
                if (problems().length) fail(problems().join('\n'));
                if (Date.now() > deadline) fail(`timed out waiting for ${what}; last report: ${JSON.stringify(s)}`);
                await page.wait(100);
            }
        };

        // Bright, saturated pixels between two heights (fractions of the screen
        // from the top) of what the compositor shows (a WebGL canvas reads back
        // empty between frames), decoded in the page. The night sky has none.
        const colourfulPixels = async (file, from, to) => {
            const png = await page.screenshot();
            if (process.env.FW_BROWSER_SHOTS) fs.writeFileSync(shot(file), png);
            const encoded = png.toString('base64');
            return page.evaluate(async ([png, from, to]) => {
                const image = new Image();
                image.src = 'data:image/png;base64,' + png;
                await image.decode();
                const copy = document.createElement('canvas');
                copy.width = image.width;
                copy.height = image.height;
                const g = copy.getContext('2d');
                g.drawImage(image, 0, 0);
                const top = Math.floor(copy.height * from);
                const pixels = g.getImageData(0, top, copy.width, Math.max(1, Math.floor(copy.height * to) - top)).data;
                let count = 0;
                for (let i = 0; i < pixels.length; i += 4) {
                    const max = Math.max(pixels[i], pixels[i + 1], pixels[i + 2]), min = Math.min(pixels[i], pixels[i + 1], pixels[i + 2]);
                    if (max > 180 && max - min > 90) ++count;
                }
                return count;
            }, [encoded, from, to]);
        };
        // Screenshots trail the game by a few frames in some engines, and a burst grows over several
        // frames from its first stars: the fullest of up to `looks` looks, 300 ms apart, counts.
        const fullestOf = async (looks, enough, file, from, to) => {
            let most = 0;
            for (let look = 0; look < looks && most < enough; ++look) {
                if (look) await page.wait(300);
                most = Math.max(most, await colourfulPixels(file, from, to));
            }
            return most;
        };

        // The start screen, then a real tap on its start button reaches the tube stage.
        await page.goto(base);
        const start = await waitFor('the start screen', (s) => s.stage === 'StageStartScreen' && s.buttons.ButtonStart, 60);
        // The loading bar drew before the game was ready (start-up is spread over frames).
        const times = await page.evaluate(() => window.fwTimes);
        if (!(times.firstFrame < times.ready)) fail(`no loading frame before the game: ${JSON.stringify(times)}`);
        say(`first frame ${times.firstFrame.toFixed(0)} ms, ready ${times.ready.toFixed(0)} ms from navigation`);
        // MiniBrowser's window has a least width, wider than a small phone's.
        const [width, height, dpr] = await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]);
        if (dpr !== ratio || (name !== 'webkit' && (width !== 360 || height !== 640)))
            fail(`the page is ${width}x${height} at ratio ${dpr}, not 360x640 at ${ratio}`);
        const size = await page.evaluate(() => [canvas.width, canvas.height]);
        if (size[0] !== width * ratio || size[1] !== height * ratio)
            fail(`canvas is ${size}, not ${width * ratio}x${height * ratio} (CSS size x devicePixelRatio)`);
        if (process.env.FW_BROWSER_SHOTS) fs.writeFileSync(shot('start'), await page.screenshot());
        // Where the browser holds sound until a gesture, nothing has played yet
        // (some headless engines let any page's sound start on its own).
        const held = await page.evaluate(async () => {
            const probe = new AudioContext();
            await Promise.race([probe.resume(), new Promise((r) => setTimeout(r, 500))]);
            const state = probe.state;
            probe.close();
            return state !== 'running';
        });
        if (held && start.audioPlayed > 0) fail(`sound played before any touch (${start.audioPlayed} frames)`);
        if (!held) say('this engine lets sound start without a gesture');
        await page.tap(start.buttons.ButtonStart[0], start.buttons.ButtonStart[1]);
        await waitFor('the tube stage', (s) => s.stage === 'StageSelectTube', 60);
        // The first touch let the audio context run: the worklet plays what the game sends.
        await waitFor('the audio worklet to play', (s) => s.audioPlayed > 4800, 30);
        say(`${browser.touch ? 'touch' : 'mouse'}: start screen -> tube stage; audio worklet played frames`);

        // Phones drop the GL context under memory pressure: once it is back the game draws on where it was.
        const beforeLoss = await waitFor('a frame', () => true, 5);
        await page.evaluate(() => {
            window.fwLoseContext = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
            window.fwLoseContext.loseContext();
        });
        await page.wait(500);
        await page.evaluate(() => window.fwLoseContext.restoreContext());
        const restored = await waitFor('frames after the context came back', (s) => s.frames > beforeLoss.frames + 5, 60);
        if (restored.stage !== 'StageSelectTube') fail(`the game moved on to ${restored.stage} while its context was lost`);
        const drawn = await fullestOf(10, 2000, 'restored', 0, 1);
        if (drawn < 2000) fail(`nothing drawn after the context came back (${drawn} coloured pixels)`);
        say(`context lost and restored: ${drawn} coloured pixels drawn after`);

        // The scripted player crafts and launches; the burst lights up the sky.
        // Software GL fills a small phone's screen several times faster, and this
        // part needs about a minute of game time.
        await openPhone(180, 320, 1);
        await page.goto(base + '?autoplay&seed=3&steps=12');
        const launched = await waitFor('a launch', (s) => s.launches >= 1, 300);
        // Below the top bar (its Menu button and money counter are bright too).
        const before = await colourfulPixels('launch', 0.12, 0.5);  // the rocket on its way up
        say(`autoplay: launched (${launched.stage}, ${launched.particles} particles, ${before} bright sky pixels)`);
        const burst = await waitFor('the burst', (s) => s.particles >= launched.particles + 150 && s.stage === launched.stage, 60);
        const lit = await fullestOf(15, Math.max(300, 3 * before), 'burst', 0.12, 0.5);
        if (lit < Math.max(300, 3 * before)) fail(`no burst seen on the canvas: ${lit} bright sky pixels, ${before} before it`);
        say(`autoplay: the burst (${burst.particles} particles) lit ${lit} sky pixels`);

        // A reload finds the money and the saved records where they were.
        // Off the finish screen: a reload there pays its reward at the next start, so the money would rightly grow.
        const saved = await waitFor('the money to be saved', (s) => s.money >= 0 && s.durable && s.screen !== 'FinishLaunchScreen', 60);
        const stored = await page.evaluate(() => localStorage.getItem('fireworks-workshop.prefs'));
        // By now a visit has made the whole sound bank and kept it, or found it kept.
        const sounds = await waitFor('the sounds to be kept', (s) => s.soundCache === 'kept' || s.soundCache === 'taken', 60);
        await page.goto(base);
        const after = await waitFor('the start screen after a reload', (s) => s.stage === 'StageStartScreen', 60);
        // The reload takes the kept bank rather than making it again (its frames may make a clip or two before it comes).
        const heard = await waitFor('the sound cache to answer', (s) => s.soundCache !== 'asked', 30);
        if (heard.soundCache !== 'taken') fail(`the kept sounds were not taken on reload: ${heard.soundCache} (${sounds.soundCache} before)`);
        say(`reload: the sound bank came from the page's storage (${heard.soundsMade} clips made before it came)`);
        if (after.money < 0 || after.money !== saved.money || after.keys < saved.keys || !stored.includes('Money'))
            fail(`saves lost on reload: before ${JSON.stringify(saved)}, after ${JSON.stringify(after)}`);
        const kept = await page.evaluate(() => localStorage.getItem('fireworks-workshop.prefs'));
        if (process.env.FW_BROWSER_LOG) console.log(JSON.stringify(kept));
        if (!/^i\t[^\t\n]*Money\t/m.test(kept)) fail('the money is not in the browser storage');
        say(`reload: money ${after.money}, ${after.keys} keys kept`);

        // "Enter a code" reads the page's clipboard (faked here: engines differ in what they let a test grant)
        // and the firework it names lands on a free shelf, saved.
        const code = '1111-1273-14Z';  // a Crimson tube, one filling, the first cap
        await page.evaluate((text) => {
            Object.defineProperty(navigator, 'clipboard', {configurable: true, value: {
                readText: async () => text,
                writeText: async (copied) => { window.fwCopied = copied; },
            }});
        }, code);
        const menu = await waitFor('the storage button', (s) => s.buttons && s.buttons.ButtonStorage, 30);
        await page.tap(menu.buttons.ButtonStorage[0], menu.buttons.ButtonStorage[1]);
        const shelves = await waitFor('the storage screen', (s) => s.screen === 'StorageScreen' && s.buttons.ButtonEnterCode, 60);
        await page.tap(shelves.buttons.ButtonEnterCode[0], shelves.buttons.ButtonEnterCode[1]);
        const pasted = await waitFor('the pasted firework to be saved', (s) => s.keys > shelves.keys, 30);
        say(`clipboard: a pasted code stored its firework (${shelves.keys} -> ${pasted.keys} keys)`);

        if (problems().length) fail(problems().join('\n'));
        say('passed');
        return true;
    } catch (e) {
        const text = String(e && e.stack ? e.stack : e).split('\n').join(`\n${name}: `);
        console.error(`${name} FAILED: ${text}`);
        return false;
    } finally {
        await browser.close().catch((e) => console.error(`${name}: closing the browser: ${e}`));
    }
}

let passed = [];
try {
    passed = await Promise.all(names.map((name) => road(name).catch((e) => {
        console.error(`${name} FAILED to start: ${e && e.stack ? e.stack : e}`);
        return false;
    })));
} finally {
    server.close();
}
const failed = names.filter((_, i) => !passed[i]);
if (failed.length) {
    console.error(`browser test failed in: ${failed.join(', ')}`);
    process.exit(1);
}
console.log(`browser test passed in ${names.join(', ')} (${((Date.now() - began) / 1000).toFixed(0)} s)`);
process.exit(0);
