// The web build played in Debian's headless Chromium as a phone would: a
// portrait touch screen at devicePixelRatio 2, real touch events, a scripted
// game that launches a firework, a reload that keeps the saves, and sound.
// Any page error or console error fails the run.
//   node tests/browser/play.test.mjs BUILD/app/web
import {chromium} from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';

import {serve} from '../../app/web/serve.mjs';

const root = path.resolve(process.argv[2] || 'build/web/app/web');
const {server, url: base} = await serve(root, '127.0.0.1', 0);

const problems = [];
const began = Date.now();
const say = (text) => console.log(`${((Date.now() - began) / 1000).toFixed(1)} s: ${text}`);
const fail = (message) => {
    throw new Error(message);
};
const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--enable-unsafe-swiftshader', '--use-gl=angle', '--use-angle=swiftshader'],
});
let status = 0;
try {
    const openPhone = async (width, height, ratio) => {
        const context = await browser.newContext({hasTouch: true, isMobile: true, viewport: {width, height}, deviceScaleFactor: ratio});
        const opened = await context.newPage();
        opened.on('console', (m) => {
            if (m.type() === 'error') problems.push('console error: ' + m.text());
            if (process.env.FW_BROWSER_LOG) console.log('page:', m.text());
        });
        opened.on('pageerror', (e) => problems.push('page error: ' + e));
        opened.on('crash', () => problems.push('page crashed'));
        return opened;
    };
    let page = await openPhone(360, 640, 2);

    // Polls the game's own report until it says what we wait for.
    const waitFor = async (what, test, seconds) => {
        const deadline = Date.now() + seconds * 1000;
        for (;;) {
            const s = await page.evaluate(() => window.fwStatus || null);
            if (s && test(s)) return s;
            if (problems.length) fail(problems.join('\n'));
            if (Date.now() > deadline) fail(`timed out waiting for ${what}; last report: ${JSON.stringify(s)}`);
            await page.waitForTimeout(100);
        }
    };

    // Bright, saturated pixels between two heights (fractions of the screen
    // from the top) of what the compositor shows (a WebGL canvas reads back
    // empty between frames), decoded in the page. The night sky has none.
    const colourfulPixels = async (name, from, to) => {
        const png = await page.screenshot();
        if (process.env.FW_BROWSER_SHOTS) fs.writeFileSync(path.join(process.env.FW_BROWSER_SHOTS, name + '.png'), png);
        const shot = png.toString('base64');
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
        }, [shot, from, to]);
    };

    // The start screen, then a real tap on its start button reaches the tube stage.
    await page.goto(base);
    const start = await waitFor('the start screen', (s) => s.stage === 'StageStartScreen' && s.buttons.ButtonStart, 60);
    // The loading bar drew before the game was ready (start-up is spread over frames).
    const times = await page.evaluate(() => window.fwTimes);
    if (!(times.firstFrame < times.ready)) fail(`no loading frame before the game: ${JSON.stringify(times)}`);
    say(`first frame ${times.firstFrame.toFixed(0)} ms, ready ${times.ready.toFixed(0)} ms from navigation`);
    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    if (size[0] !== 720 || size[1] !== 1280) fail(`canvas is ${size}, not 720x1280 (CSS size x devicePixelRatio)`);
    if (process.env.FW_BROWSER_SHOTS) await page.screenshot({path: path.join(process.env.FW_BROWSER_SHOTS, 'start.png')});
    // Browsers hold sound until a gesture: nothing has played yet, unless this browser already counts
    // the page as used (headless Chromium under automation may), when it may start at once.
    const activated = await page.evaluate(() => !!(navigator.userActivation && navigator.userActivation.hasBeenActive));
    if (!activated && start.audioPlayed > 0) fail(`sound played before any touch (${start.audioPlayed} frames)`);
    if (activated) say('the browser counts the page as used before any touch: sound may start at once');
    await page.touchscreen.tap(start.buttons.ButtonStart[0], start.buttons.ButtonStart[1]);
    await waitFor('the tube stage', (s) => s.stage === 'StageSelectTube', 60);
    // The first touch let the audio context run: the worklet plays what the game sends.
    await waitFor('the audio worklet to play', (s) => s.audioPlayed > 4800, 30);
    say('touch: start screen -> tube stage; audio worklet played frames');

    // Phones drop the GL context under memory pressure: once it is back the game draws on where it was.
    const beforeLoss = await waitFor('a frame', () => true, 5);
    await page.evaluate(() => {
        window.fwLoseContext = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
        window.fwLoseContext.loseContext();
    });
    await page.waitForTimeout(500);
    await page.evaluate(() => window.fwLoseContext.restoreContext());
    const restored = await waitFor('frames after the context came back', (s) => s.frames > beforeLoss.frames + 5, 60);
    if (restored.stage !== 'StageSelectTube') fail(`the game moved on to ${restored.stage} while its context was lost`);
    const drawn = await colourfulPixels('restored', 0, 1);
    if (drawn < 2000) fail(`nothing drawn after the context came back (${drawn} coloured pixels)`);
    say(`context lost and restored: ${drawn} coloured pixels drawn after`);

    // The scripted player crafts and launches; the burst lights up the sky.
    // Software GL fills a small phone's screen several times faster, and this
    // part needs about a minute of game time.
    await page.context().close();
    page = await openPhone(180, 320, 1);
    await page.goto(base + '?autoplay&seed=3&steps=12');
    const launched = await waitFor('a launch', (s) => s.launches >= 1, 300);
    // Below the top bar (its Menu button and money counter are bright too).
    const before = await colourfulPixels('launch', 0.12, 0.5);  // the rocket on its way up
    say(`autoplay: launched (${launched.stage}, ${launched.particles} particles, ${before} bright sky pixels)`);
    const burst = await waitFor('the burst', (s) => s.particles >= launched.particles + 150 && s.stage === launched.stage, 60);
    // A burst grows over several frames from the first stars: the brightest of a few looks counts.
    let lit = 0;
    for (let look = 0; look < 6 && lit < Math.max(300, 3 * before); ++look) {
        lit = Math.max(lit, await colourfulPixels('burst', 0.12, 0.5));
        await page.waitForTimeout(250);
    }
    if (lit < Math.max(300, 3 * before)) fail(`no burst seen on the canvas: ${lit} bright sky pixels, ${before} before it`);
    say(`autoplay: the burst (${burst.particles} particles) lit ${lit} sky pixels`);

    // A reload finds the money and the saved records where they were.
    const saved = await waitFor('the money to be saved', (s) => s.money >= 0 && s.durable, 30);
    const stored = await page.evaluate(() => localStorage.getItem('fireworks-workshop.prefs'));
    await page.goto(base);
    const after = await waitFor('the start screen after a reload', (s) => s.stage === 'StageStartScreen', 60);
    if (after.money < 0 || after.money !== saved.money || after.keys < saved.keys || !stored.includes('Money'))
        fail(`saves lost on reload: before ${JSON.stringify(saved)}, after ${JSON.stringify(after)}`);
    const kept = await page.evaluate(() => localStorage.getItem('fireworks-workshop.prefs'));
    if (process.env.FW_BROWSER_LOG) console.log(JSON.stringify(kept));
    if (!/^i\t[^\t\n]*Money\t/m.test(kept)) fail('the money is not in the browser storage');
    say(`reload: money ${after.money}, ${after.keys} keys kept`);

    if (problems.length) fail(problems.join('\n'));
    console.log('browser test passed');
} catch (e) {
    console.error(String(e && e.stack ? e.stack : e));
    status = 1;
} finally {
    await browser.close();
    server.close();
}
process.exit(status);
