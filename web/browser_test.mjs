#!/usr/bin/env node
// The browser build played in a real browser: Debian's chromium, headless, driven by playwright-core.
// It serves build-web/ on the loopback address, answers the consent dialog, reaches the hub, opens Draw
// Line and wins level 1 with a line drawn by the mouse, reloads the page and finds the coins kept (the
// save in IndexedDB), then drives a career level. Every click and the line are real mouse events on
// the canvas. Screenshots of the consent dialog, the hub and the driving level are written, and the
// budgets are measured and printed:
//   download (gzip, as served), first frame after navigation, frames a second while driving at 1280x720.
//
//   node web/browser_test.mjs [--out build-web] [--shots DIR] [--budgets]
// Exit 77 (a skip, for ctest) when there is no web build; --budgets also fails when a budget is missed.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..');
const argv = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 && i + 1 < argv.length ? argv[i + 1] : fallback;
};
const out = path.resolve(opt('--out', process.env.SY_WEB_OUT || path.join(root, 'build-web')));
const shots = path.resolve(opt('--shots', path.join(os.tmpdir(), 'stuntyard-web-shots')));
const enforceBudgets = argv.includes('--budgets');

if (!fs.existsSync(path.join(out, 'index.html'))) {
  console.log(`Skipped: no web build in ${out} (bash scripts/web.sh build makes one)`);
  process.exit(77);
}
let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  console.error('browser test: playwright-core is not installed: npm ci --prefix web (bash scripts/web.sh build does it)');
  process.exit(1);
}
const findChromium = () => {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  return null;
};
const browserPath = findChromium();
if (!browserPath) {
  console.error('browser test: no chromium on PATH (apt-get install chromium, or set CHROMIUM)');
  process.exit(1);
}

const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures.push(what);
  return ok;
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- The server -----------------------------------------------------------------------------------------
const server = spawn('python3', [path.join(here, 'serve.py'), '--dir', out, '--port', '0'], {
  stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, SY_SERVE_QUIET: '1' },
});
const base = await new Promise((resolve, reject) => {
  let text = '';
  const timer = setTimeout(() => reject(new Error('the server did not start')), 10000);
  server.stdout.on('data', (d) => {
    text += d;
    const m = text.match(/serve: (http:\/\/127\.0\.0\.1:\d+\/)/);
    if (m) { clearTimeout(timer); resolve(m[1]); }
  });
  server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
});

// What the page downloads, compressed as served: the files the game fetches.
const served = {};
for (const f of fs.readdirSync(out)) {
  if (!/\.(html|js|wasm|data)$/.test(f)) continue;
  const gz = path.join(out, f + '.gz');
  served[f] = fs.statSync(fs.existsSync(gz) ? gz : path.join(out, f)).size;
}
const downloadMiB = Object.values(served).reduce((a, b) => a + b, 0) / (1 << 20);

// --- The browser ----------------------------------------------------------------------------------------
fs.mkdirSync(shots, { recursive: true });
const browser = await chromium.launch({
  executablePath: browserPath,
  headless: true,
  // WebGL 2 in software (SwiftShader); no traffic to the browser maker's services.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic'],
});
let exitCode = 1;
let page = null;
try {
  // A touch screen as well as a mouse and a keyboard: the consent is answered with a tap.
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));

  const probe = (what, arg = '') => page.evaluate(([w, a]) => {
    const M = window.Module;
    if (!M || !M.syLoop) return null;
    const p = M.ccall('sy_probe', 'number', ['number', 'string', 'string'], [M.syLoop, w, a]);
    const s = M.UTF8ToString(p);
    M._free(p);
    return JSON.parse(s);
  }, [what, arg]);
  // A point of the game's canvas (drawable pixels from the bottom left) in page coordinates.
  const toPage = async (p, x, y) => {
    const box = await page.locator('#canvas').boundingBox();
    return { x: box.x + x * box.width / p.width, y: box.y + (p.height - y) * box.height / p.height };
  };
  // Waits for `fn` to give a value; an ad that shows meanwhile (the stand-ins show interstitials between
  // screens, as the real networks do) is closed, as a player would.
  const waitFor = async (what, fn, seconds) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      if (await closeAd()) await sleep(300);
      const v = await fn();
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}\n--- page log (last 40 lines)\n` +
                                            log.slice(-40).join('\n'));
      await sleep(100);
    }
  };
  const closeAd = async () => {
    if (!(await page.evaluate(() => !!(window.Module && window.Module.syLoop)))) return false;
    return click('AdOverlay/Panel/Close');
  };
  const scene = async () => (await probe('scene'))?.scene;
  // Clicks (or taps) the UI object at `path`, if it is on screen; true when it was clicked.
  const click = async (objPath, tap = false) => {
    const p = await probe('ui', objPath);
    if (!p || !p.found || !p.active || !p.rect || p.rect[2] <= 0) return false;
    const c = await toPage(p, p.rect[0] + p.rect[2] / 2, p.rect[1] + p.rect[3] / 2);
    if (tap) await page.touchscreen.tap(c.x, c.y);
    else await page.mouse.click(c.x, c.y);
    return true;
  };
  const audioState = () => page.evaluate(() => window.Module.SDL2?.audioContext?.state || 'none');
  const readSave = () => page.evaluate(() => {
    try {
      return JSON.parse(window.Module.FS.readFile('/libsdl/Vela/Stuntyard/SavedGame.json', { encoding: 'utf8' }));
    } catch { return null; }
  });
  const persisted = () => page.evaluate(() => window.Module.syPersisted || 0);
  // The hub's first-run dialogs and the ads that may show on the way: answered as they come up.
  const dialogs = ['AdOverlay/Panel/Close', 'Canvas/WelcomePanel/Card/Claim', 'Canvas/ProfileAskPanel/Card/Later',
                   'Canvas/DailyPanel/Card/Claim', 'Canvas/CollectPanel/Card/Ok', 'Canvas/DailyPanel/Card/Close',
                   'Canvas/ExtraDayOffer/Card/Close'];
  const answerDialogs = async () => {
    let any = false;
    for (const d of dialogs) if (await click(d)) { any = true; await sleep(400); }
    return any;
  };
  const reachHub = async (seconds) => {
    let quiet = 0;
    await waitFor('the hub with no dialog up', async () => {
      if ((await scene()) !== 'MainMenu') return false;
      if (await answerDialogs()) { quiet = 0; return false; }
      quiet += 1;
      await sleep(300);
      return quiet >= 6;
    }, seconds);
  };

  // 1. Consent, and the first frame's time after navigation.
  await page.goto(base + 'index.html?seed=12345');
  const firstFrameMs = await waitFor('the first frame', () => page.evaluate(() => window.syFirstFrameMs), 30);
  await waitFor('the consent dialog', async () => (await probe('ui', 'Canvas/Dialog/Yes'))?.active, 20);
  await sleep(800);  // the dialog's entrance
  await page.screenshot({ path: path.join(shots, 'consent.png') });
  check(await click('Canvas/Dialog/Yes', true), 'the consent dialog answered with a tap');

  // 2. The hub.
  await reachHub(60);
  await sleep(1500);
  await page.screenshot({ path: path.join(shots, 'hub.png') });
  // Sound: the Web Audio context runs once the page has had a tap or a click (the browsers' autoplay rule).
  check((await audioState()) === 'running', `the game's sound runs after the first tap (${await audioState()})`);
  const before = await readSave();
  check(before && typeof before.Coins === 'number', `a save with coins after the hub's first run (${before?.Coins})`);

  // 3. Draw Line, level 1, won with a line drawn by the mouse.
  await waitFor('the play button', () => click('Canvas/Play'), 10);
  await waitFor('Draw Line in the mode panel', () => click('Canvas/ModePanel/Card/Modes/Mode2'), 10);
  await waitFor('the Draw Line scene', async () => (await scene()) === 'DrawLine', 20);
  await sleep(1500);
  await answerDialogs();
  const level = JSON.parse(fs.readFileSync(path.join(root, 'content/scenes/DrawLine.json'), 'utf8'));
  const findLevel = (objects) => {
    for (const o of objects || []) {
      if (o.name === 'Level 1') {
        const c = (o.components || []).find((k) => k.type === 'DrawLineLevelData');
        if (c) return c.referenceLine;
      }
      const r = findLevel(o.children);
      if (r) return r;
    }
    return null;
  };
  const line = findLevel(level.objects);
  check(Array.isArray(line) && line.length > 1, 'level 1 has a reference line');
  const points = [];
  for (const [x, y] of line) {
    const p = await probe('world', `${x},${y},0`);
    points.push(await toPage(p, p.point[0], p.point[1]));
  }
  await page.mouse.move(points[0].x, points[0].y);
  await page.mouse.down();
  for (const p of points.slice(1)) await page.mouse.move(p.x, p.y, { steps: 3 });
  await page.mouse.up();
  await waitFor('the level-complete card', async () => (await probe('ui', 'Canvas/CompletePanel'))?.active, 30);
  // Analytics: the events go to analytics.jsonl in the data folder, as on the desktop.
  const events = await page.evaluate(() => {
    try {
      return window.Module.FS.readFile('/libsdl/Vela/Stuntyard/analytics.jsonl', { encoding: 'utf8' })
        .split('\n').filter((l) => l).map((l) => JSON.parse(l).name);
    } catch { return []; }
  });
  check(events.includes('main_menu_started') && events.includes('drawline_mode_selected'),
        `analytics delivered the hub's start and the mode choice (${events.length} events)`);
  const afterWin = await waitFor('the won level in the save', async () => {
    const s = await readSave();
    return s && s.DrawLineLevel >= 2 ? s : null;
  }, 10);
  check(afterWin.Coins > before.Coins, `level 1 won: coins ${before.Coins} -> ${afterWin.Coins}, next level ${afterWin.DrawLineLevel}`);
  const copies = await persisted();
  await waitFor('the save copied to IndexedDB', async () => (await persisted()) > copies - 1 &&
                !(await page.evaluate(() => window.Module.syPersistRunning)), 10);
  await sleep(500);

  // 4. A reload: the save comes back from IndexedDB.
  await page.reload();
  await waitFor('the game after the reload', async () => (await scene()) === 'MainMenu', 60);
  const reloaded = await readSave();
  check(reloaded && reloaded.Coins === afterWin.Coins && reloaded.DrawLineLevel === afterWin.DrawLineLevel,
        `after the reload the save has coins ${reloaded?.Coins} and Draw Line level ${reloaded?.DrawLineLevel}`);
  await reachHub(60);
  const shown = await waitFor('the hub\'s coin count', async () => {
    const a = await probe('ui', 'Canvas/TopBar/Coins/Value');
    await sleep(700);
    const b = await probe('ui', 'Canvas/TopBar/Coins/Value');
    return a?.text && a.text === b?.text ? b.text : null;
  }, 20);
  check(Number(String(shown).replace(/[^0-9]/g, '')) === afterWin.Coins, `the hub shows ${shown} coins`);

  // 5. A career level: its screenshot and the frame rate while driving at 1280x720.
  await waitFor('the play button', () => click('Canvas/Play'), 10);
  await waitFor('Career in the mode panel', () => click('Canvas/ModePanel/Card/Modes/Mode0'), 10);
  await waitFor('the garage', async () => (await scene()) === 'PlayerSelection' &&
                !(await probe('ui', 'Canvas/LoadingScreen'))?.active, 30);
  await waitFor('the garage\'s play button', () => click('Canvas/Play'), 10);
  await waitFor('the level grid', async () => (await scene()) === 'LevelSelection' &&
                !(await probe('ui', 'Canvas/LoadingScreen'))?.active, 30);
  await waitFor('level 1 in the grid', () => click('Canvas/MegaRmapModeLevels/Card/Scroller/1'), 10);
  await waitFor('the driving level', async () => (await scene()) === 'GamePlay' &&
                !(await probe('ui', 'Canvas/LoadingScreen'))?.active, 60);
  // The start's countdown (3, 2, 1, with its camera moves) first: the frames are counted while the car drives.
  await waitFor('the countdown', async () => (await probe('ui', 'Canvas/CountDownText'))?.active, 30);
  await waitFor('the end of the countdown', async () => !(await probe('ui', 'Canvas/CountDownText'))?.active, 40);
  await page.keyboard.down('ArrowUp');
  await sleep(500);
  const fps = await page.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const tick = (t) => {
      frames++;
      if (t - start < 5000) requestAnimationFrame(tick);
      else resolve(frames * 1000 / (t - start));
    };
    requestAnimationFrame(tick);
  }));
  await page.screenshot({ path: path.join(shots, 'driving.png') });
  await page.keyboard.up('ArrowUp');
  // 6. A reload in the middle of a copy to IndexedDB: a file written whole (temporary file, rename, as the
  // game writes its save) and reloaded while its copy runs comes back whole, old or new.
  const probeFile = '/libsdl/Vela/Stuntyard/reload_probe.txt';
  const writeWhole = (text) => page.evaluate(([f, t]) => {
    const FS = window.Module.FS;
    FS.writeFile(f + '.tmp', t);
    FS.rename(f + '.tmp', f);
    window.Module.syPersist();
  }, [probeFile, text]);
  const readProbe = () => page.evaluate((f) => {
    try { return window.Module.FS.readFile(f, { encoding: 'utf8' }); } catch { return null; }
  }, probeFile);
  let previous = 'A'.repeat(1 << 20);
  await writeWhole(previous);
  await waitFor('the first copy', async () => !(await page.evaluate(() => window.Module.syPersistRunning)), 10);
  let whole = true;
  for (const next of ['B', 'C']) {
    const text = next.repeat(1 << 20);
    await writeWhole(text);
    await page.reload();
    await waitFor('the game after the reload', async () => (await scene()) !== undefined, 60);
    const got = await readProbe();
    const kept = got === previous ? 'old' : got === text ? 'new' : `broken (${got === null ? 'missing' : got.length + ' bytes'})`;
    console.log(`reload during a copy: the file came back ${kept}`);
    if (kept !== 'old' && kept !== 'new') whole = false;
    previous = got === text ? text : previous;
  }
  check(whole, 'a reload during a copy to IndexedDB keeps the old or the new file, whole');

  // Errors, and dates the browser's ICU could not read back (its data file lacking what they need).
  const errors = log.filter((l) => /\[error\]|page error|Aborted|cannot be read in culture/.test(l));
  check(errors.length === 0, `no error in the page's log${errors.length ? ':\n  ' + errors.join('\n  ') : ''}`);

  console.log(`budget: download ${downloadMiB.toFixed(2)} MiB compressed (${Object.entries(served).map(([f, s]) =>
    `${f} ${(s / (1 << 20)).toFixed(2)}`).join(', ')}), limit 20`);
  console.log(`budget: first frame ${(firstFrameMs / 1000).toFixed(2)} s after navigation, limit 4`);
  console.log(`budget: ${fps.toFixed(1)} frames a second while driving at 1280x720, at least 30`);
  if (enforceBudgets) {
    check(downloadMiB <= 20, 'download within 20 MiB');
    check(firstFrameMs <= 4000, 'first frame within 4 s');
    check(fps >= 30, 'driving at 30 frames a second or more');
  }
  console.log(`screenshots: ${['consent', 'hub', 'driving'].map((n) => path.join(shots, n + '.png')).join(' ')}`);
  exitCode = failures.length ? 1 : 0;
} catch (e) {
  console.error('browser test: ' + (e && e.stack ? e.stack : e));
  if (page) {
    await page.screenshot({ path: path.join(shots, 'failure.png') }).catch(() => {});
    console.error(`browser test: the page as it was: ${path.join(shots, 'failure.png')}`);
  }
  exitCode = 1;
} finally {
  await browser.close();
  server.kill();
}
console.log(exitCode === 0 ? '1 passed, 0 failed' : '0 passed, 1 failed');
process.exit(exitCode);
