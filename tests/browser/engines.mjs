// The three browser engines behind one small page interface, so that the
// browser test plays one road in each:
//   open(width, height, ratio) -> page with goto(url), evaluate(fn, arg),
//   screenshot() (PNG bytes), tap(x, y) (touch where the engine has it, else
//   mouse), wait(ms), close(); page.problems collects its errors.
//   Chromium: playwright-core, touch.
//   Firefox ESR: puppeteer-core over WebDriver BiDi, touch, needs a display
//   (WebGL2 is refused without one) and a sound server (else resume() hangs).
//   WebKitGTK: MiniBrowser through WebKitWebDriver and selenium-webdriver;
//   it delivers only mouse-type pointers, so a tap is a click.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Rejects when a step that can hang without an error (a WebKit session on a
// missing display, a stuck driver) takes longer than it ever should.
const within = (seconds, what, promise) => {
    let timer;
    const limit = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`${what} took over ${seconds} s`)), seconds * 1000);
    });
    return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
};

const freePort = () => new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
        const {port} = s.address();
        s.close(() => resolve(port));
    });
});

const tempDir = (name) => fs.mkdtempSync(path.join(os.tmpdir(), `fw-${name}-`));

async function chromium() {
    const {chromium: engine} = await import('playwright-core');
    const browser = await engine.launch({
        executablePath: '/usr/bin/chromium',
        headless: true,
        args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
            '--disable-sync', '--enable-unsafe-swiftshader', '--use-gl=angle', '--use-angle=swiftshader'],
    });
    return {
        touch: true,
        async openPhone(width, height, ratio) {
            const context = await browser.newContext({hasTouch: true, isMobile: true, viewport: {width, height}, deviceScaleFactor: ratio});
            const page = await context.newPage();
            const problems = [];
            page.on('console', (m) => {
                if (m.type() === 'error') problems.push('console error: ' + m.text());
                if (process.env.FW_BROWSER_LOG) console.log('page:', m.text());
            });
            page.on('pageerror', (e) => problems.push('page error: ' + e));
            page.on('crash', () => problems.push('page crashed'));
            return {
                problems,
                goto: (url) => page.goto(url),
                evaluate: (fn, arg) => page.evaluate(fn, arg),
                screenshot: () => page.screenshot(),
                tap: (x, y) => page.touchscreen.tap(x, y),
                wait: (ms) => page.waitForTimeout(ms),
                close: () => context.close(),
            };
        },
        close: () => browser.close(),
    };
}

// A PulseAudio server of its own with a null sink, for Firefox's sound.
async function soundServer() {
    const runtime = tempDir('pulse');
    fs.chmodSync(runtime, 0o700);
    const child = spawn('pulseaudio', ['--daemonize=no', '--exit-idle-time=-1', '-n', '--load=module-native-protocol-unix',
        '--load=module-null-sink', '--use-pid-file=no', '--disable-shm=yes'],
    {env: {...process.env, XDG_RUNTIME_DIR: runtime, HOME: runtime}, stdio: 'ignore'});
    const socket = path.join(runtime, 'pulse', 'native');
    for (let i = 0; i < 100 && !fs.existsSync(socket); ++i) await sleep(100);
    if (!fs.existsSync(socket)) {
        child.kill();
        throw new Error('the PulseAudio null sink did not start');
    }
    return {
        runtime,
        socket,
        stop() {
            child.kill();
            fs.rmSync(runtime, {recursive: true, force: true});
        },
    };
}

async function firefox() {
    const {default: puppeteer} = await import('puppeteer-core');
    const sound = await soundServer();
    let browser;
    try {
        browser = await puppeteer.launch({
            browser: 'firefox',
            executablePath: '/usr/bin/firefox-esr',
            headless: true,
            env: {...process.env, XDG_RUNTIME_DIR: sound.runtime, PULSE_SERVER: 'unix:' + sound.socket},
            extraPrefsFirefox: {'browser.shell.checkDefaultBrowser': false, 'datareporting.policy.dataSubmissionEnabled': false},
        });
    } catch (e) {
        sound.stop();
        throw e;
    }
    return {
        touch: true,
        async openPhone(width, height, ratio) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.setViewport({width, height, deviceScaleFactor: ratio, hasTouch: true, isMobile: true});
            const problems = [];
            page.on('console', (m) => {
                if (m.type() === 'error') problems.push('console error: ' + m.text());
                if (process.env.FW_BROWSER_LOG) console.log('page:', m.text());
            });
            page.on('pageerror', (e) => problems.push('page error: ' + e));
            return {
                problems,
                goto: (url) => page.goto(url, {waitUntil: 'load'}),
                evaluate: (fn, arg) => page.evaluate(fn, arg),
                screenshot: async () => Buffer.from(await page.screenshot()),
                tap: (x, y) => page.touchscreen.tap(x, y),
                wait: (ms) => sleep(ms),
                close: () => context.close(),
            };
        },
        async close() {
            try {
                await browser.close();
            } finally {
                sound.stop();
            }
        },
    };
}

// Records the page's errors in the page itself: WebKitWebDriver has no log or
// event stream to read them from.
const catchErrors = () => {
    if (window.fwErrors) return;
    window.fwErrors = [];
    const error = console.error.bind(console);
    console.error = (...a) => {
        window.fwErrors.push('console error: ' + a.join(' '));
        error(...a);
    };
    // With the stack: a trap in the game names the function it came from.
    window.addEventListener('error', (e) => window.fwErrors.push('page error: ' + e.message +
        (e.error && e.error.stack ? '\n' + e.error.stack : '')));
    window.addEventListener('unhandledrejection', (e) => window.fwErrors.push('page error: ' + e.reason));
};

async function webkit() {
    const {Builder, Origin} = await import('selenium-webdriver');
    const port = await freePort();
    const home = tempDir('webkit');
    // JavaScriptCore in WebKitGTK 2.50 (Debian 12) now and then runs the game's wasm wrongly while it
    // tiers code up on its compiler threads: a store from a loop bounded by its vector's size lands
    // outside memory, or a call finds a null table entry, in a third of runs. The same wasm runs clean
    // in Chromium and Firefox, and here too with the tier-up done on the page's own thread, which is
    // what the browser is told (JSC reads its options from the environment).
    const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`],
        {env: {...process.env, HOME: home, JSC_useConcurrentJIT: 'false'}, stdio: 'ignore'});
    const stop = () => {
        driverProcess.kill();
        fs.rmSync(home, {recursive: true, force: true});
    };
    for (let i = 0; i < 100; ++i) {
        const up = await new Promise((resolve) => {
            const s = net.connect(port, '127.0.0.1', () => s.end(() => resolve(true)));
            s.on('error', () => resolve(false));
        });
        if (up) break;
        await sleep(100);
    }
    // One session per page: a fresh MiniBrowser window is the only way to size its view.
    const sessions = [];
    const startSession = async () => {
        const capabilities = {
            'browserName': 'MiniBrowser',
            'webkitgtk:browserOptions': {binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', args: ['--automation']},
        };
        const driver = await within(60, 'starting a WebKit session',
            new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build());
        sessions.push(driver);
        return driver;
    };
    const run = async (driver, fn, arg) => {
        const result = await driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
            Promise.resolve().then(() => (${fn.toString()})(arguments[0]))
                .then((value) => done({value}), (e) => done({error: String(e && e.stack || e)}));`, arg === undefined ? null : arg);
        if (result && result.error) throw new Error('in the page: ' + result.error);
        return result ? result.value : undefined;
    };
    return {
        touch: false,
        async openPhone(width, height, ratio) {
            if (ratio !== 1) throw new Error('WebKitGTK here draws at devicePixelRatio 1 only');
            let driver;
            try {
                driver = await startSession();
            } catch (e) {
                stop();
                throw e;
            }
            await driver.manage().setTimeouts({script: 120000, pageLoad: 120000});
            // The window's outer size: grow it until the page's view is what was asked. The
            // window has a least width (wider than a small phone): narrower, it stays there.
            let rect = {width, height};
            for (let i = 0; i < 3; ++i) {
                await driver.manage().window().setRect(rect);
                const inner = await driver.executeScript('return [innerWidth, innerHeight]');
                const grow = [Math.max(0, width - inner[0]), height - inner[1]];
                if (!grow[0] && !grow[1]) break;
                rect = {width: rect.width + grow[0], height: Math.max(100, rect.height + grow[1])};
            }
            const problems = [];
            const page = {
                problems,
                async goto(url) {
                    await driver.get(url);
                    await driver.executeScript(`(${catchErrors.toString()})()`);
                },
                async evaluate(fn, arg) {
                    const [value, errors] = await run(driver, async (call) => {
                        const value = await (0, eval)('(' + call.fn + ')')(call.arg);
                        const errors = window.fwErrors ? window.fwErrors.splice(0) : [];
                        return [value === undefined ? null : value, errors];
                    }, {fn: fn.toString(), arg});
                    problems.push(...errors);
                    return value;
                },
                async screenshot() {
                    // The view may not have painted yet on a fresh profile: wait two frames.
                    await run(driver, () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
                    return Buffer.from(await driver.takeScreenshot(), 'base64');
                },
                tap: (x, y) => driver.actions().move({x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT}).press().release().perform(),
                wait: (ms) => sleep(ms),
                async close() {
                    sessions.splice(sessions.indexOf(driver), 1);
                    await driver.quit();
                },
            };
            return page;
        },
        async close() {
            try {
                for (const driver of sessions.splice(0)) await driver.quit().catch(() => {});
            } finally {
                stop();
            }
        },
    };
}

export const engines = {chromium, firefox, webkit};
