// The browser test: the web build (build-web/site) played in Debian's chromium through
// playwright-core, once in a desktop window with the mouse and once in a phone-sized touch
// viewport turned to landscape. tests/web/run.sh installs playwright-core and starts this file;
// docs/web.md ("Browser test") says how to run it by hand.
//
// The page's read-only probe (quillory_probe, src/backends/desktop/PageProbe.h) says which panels
// are up, what the header shows, the table model and where each card and button lies in the
// canvas's pixels. Every tap is a real mouse click or touch at that place, computed from where the
// canvas sits in the page; the probe only reads.
//
// Environment: QUILLORY_PLAYWRIGHT (the playwright-core module folder; run.sh sets it),
// QUILLORY_CHROMIUM (default /usr/bin/chromium), QUILLORY_WEB_URL (test a page already served;
// otherwise `scripts/web.sh serve` runs on a free port of 127.0.0.1), QUILLORY_WEB_TEST_OUT (where
// the screenshots go; default build-web/browser-test), QUILLORY_WEB_TEST_RELOAD=0 (leave out the
// reload check).
import { after, before, test } from 'node:test';
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(import.meta.url);
const { chromium } = require(process.env.QUILLORY_PLAYWRIGHT || 'playwright-core');
const chromiumPath = process.env.QUILLORY_CHROMIUM || '/usr/bin/chromium';
const outDir = path.resolve(process.env.QUILLORY_WEB_TEST_OUT || path.join(repo, 'build-web', 'browser-test'));
const checkReload = process.env.QUILLORY_WEB_TEST_RELOAD !== '0';

// Generous limits: a loaded machine is slow, never wrong. Nothing here measures speed.
const kLoadMs = 60000;
const kStepMs = 15000;
const kPollMs = 50;

const home = {
  play: 'Canvas/Base/HomePanel/PlayBtn',
  continue: 'Canvas/Base/HomePanel/ContinueBtn',
  settings: 'Canvas/Base/HomePanel/SettingsBtn',
};
const holes9 = 'Canvas/Popups/GameSelectionPanel/Window/Holes9Btn';
const soundToggle = 'Canvas/Stacked/SettingPanel/Window/Toggle0';
const settingsClose = 'Canvas/Stacked/SettingPanel/Window/CloseBtn';

let server = null;
let baseUrl = process.env.QUILLORY_WEB_URL || '';

// A step that did not see what it waited for: what was expected and what the page showed.
class PageError extends Error {}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// `scripts/web.sh serve PORT` (it brings the site up to date first), until the page answers.
async function startServer() {
  const port = await freePort();
  const output = [];
  const child = spawn('bash', [path.join(repo, 'scripts/web.sh'), 'serve', String(port)], {
    cwd: repo,
    stdio: ['ignore', 'pipe', 'pipe'],
    detached: true,
  });
  child.stdout.on('data', (d) => output.push(String(d)));
  child.stderr.on('data', (d) => output.push(String(d)));
  let exited = null;
  child.on('exit', (code) => { exited = code; });
  const url = `http://127.0.0.1:${port}/`;
  const deadline = Date.now() + 10 * 60000;  // an out-of-date site is rebuilt first
  while (Date.now() < deadline) {
    if (exited !== null) throw new Error(`scripts/web.sh serve ${port} stopped (status ${exited}):\n${output.join('')}`);
    try {
      const r = await fetch(url);
      if (r.ok) return { child, url, output };
    } catch {
      // not up yet
    }
    await sleep(200);
  }
  child.kill('SIGTERM');
  throw new Error(`scripts/web.sh serve ${port} did not answer at ${url}:\n${output.join('')}`);
}

function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

before(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  if (!baseUrl) {
    server = await startServer();
    baseUrl = server.url;
  }
  console.log(`# browser test: ${baseUrl} in ${chromiumPath}; screenshots in ${outDir}`);
});

after(() => {
  if (server) {
    try {
      process.kill(-server.child.pid, 'SIGTERM');  // the script and the server it started
    } catch {
      server.child.kill('SIGTERM');
    }
  }
});

// One browser, with a profile of its own, for one viewport; the page's console, errors and failed
// requests are kept for the report.
class Session {
  constructor(name, contextOptions, touch) {
    this.name = name;
    this.contextOptions = contextOptions;
    this.touch = touch;
    this.console = [];
    this.pageErrors = [];
    this.badResponses = [];
    this.last = null;  // the last state the probe gave
    this.turnTo = null;  // a viewport to turn to once home is up
  }

  async open() {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quillory-browser-'));
    const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run'];
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    this.context = await chromium.launchPersistentContext(this.profile, {
      executablePath: chromiumPath,
      headless: true,
      args,
      ...this.contextOptions,
    });
    this.page = this.context.pages()[0] || (await this.context.newPage());
    this.page.on('console', (m) => {
      // Chromium's own notes about its software GL say nothing about the game.
      if (/GL Driver Message|ScriptProcessorNode is deprecated/.test(m.text())) return;
      this.console.push(`${m.type()}: ${m.text()}`);
    });
    this.page.on('pageerror', (e) => this.pageErrors.push(String(e && e.stack ? e.stack : e)));
    this.page.on('response', (r) => {
      if (r.status() >= 400) this.badResponses.push(`${r.status()} ${r.url()}`);
    });
  }

  async close() {
    if (this.context) await this.context.close();
    if (this.profile) fs.rmSync(this.profile, { recursive: true, force: true });
  }

  // The probe's answer for `what` (empty: the whole state), or null before the game is up.
  async probe(what = '') {
    const text = await this.page.evaluate((p) => {
      const m = window.Module;
      if (!m || typeof m._quillory_probe !== 'function' || !m.HEAPU8 || !m.calledRun) return null;
      const bytes = new TextEncoder().encode(p + '\0');
      if (bytes.length > m._quillory_probe_path_size()) throw new Error(`probe path too long: ${p}`);
      m.HEAPU8.set(bytes, m._quillory_probe_path());
      const answer = m._quillory_probe();
      const heap = m.HEAPU8;
      let end = answer;
      while (heap[end] !== 0) ++end;
      return new TextDecoder().decode(heap.subarray(answer, end));
    }, what);
    if (text === null) return null;
    const value = JSON.parse(text);
    if (what === '') this.last = value;
    return value;
  }

  // Polls the state until `pass(state)` holds; a PageError saying `expected` otherwise.
  async waitFor(expected, pass, ms = kStepMs) {
    const deadline = Date.now() + ms;
    let state = null;
    for (;;) {
      state = await this.probe();
      if (state && pass(state)) return state;
      if (Date.now() > deadline) throw new PageError(`expected ${expected} within ${ms / 1000} s`);
      await sleep(kPollMs);
    }
  }

  // Waits until the table stands still: the same cards in the same places on two looks in a row.
  async settled(ms = kStepMs) {
    let before = JSON.stringify(tableOf(await this.probe()));
    const deadline = Date.now() + ms;
    for (;;) {
      await sleep(250);
      const now = JSON.stringify(tableOf(await this.probe()));
      if (now === before) return this.last;
      if (Date.now() > deadline) throw new PageError(`expected the cards to come to rest within ${ms / 1000} s`);
      before = now;
    }
  }

  // Where a point of the canvas's pixels (top-left origin) is in the page, from the canvas's box.
  async pagePoint(px, py) {
    const box = await this.page.locator('#canvas').boundingBox();
    if (!box) throw new PageError('expected the canvas on the page, found none');
    const [w, h] = this.last.canvas;
    return { x: box.x + (px * box.width) / w, y: box.y + (py * box.height) / h };
  }

  // A real click or touch at the centre of a rectangle in canvas pixels.
  async tapRect(rect) {
    const { x, y } = await this.pagePoint(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2);
    if (this.touch) await this.page.touchscreen.tap(x, y);
    else await this.page.mouse.click(x, y);
  }

  // Taps the scene object at `objectPath` where it is drawn now; it has to be on show.
  async tapObject(objectPath) {
    if (!this.last) await this.probe();
    const o = await this.probe(objectPath);
    if (!o || !o.found) throw new PageError(`expected ${objectPath} in the scene, found none`);
    if (!o.shown) throw new PageError(`expected ${objectPath} on show before tapping it, it is hidden`);
    await this.tapRect(o.rect);
  }

  async screenshot(file) {
    const where = path.join(outDir, file);
    await this.page.screenshot({ path: where });
    console.log(`# ${this.name}: screenshot ${where}`);
    return where;
  }

  // What the page showed, for a failure report.
  report() {
    const lines = [];
    const s = this.last;
    if (s) {
      const up = Object.keys(s.panels).filter((k) => s.panels[k]);
      lines.push(`panels on show: ${up.join(', ') || 'none'}`);
      lines.push(`header: hole ${s.game.holesTxt}, moves ${s.game.movesTxt}, score ${s.game.scoreTxt}`);
      lines.push(`table: ${JSON.stringify(s.deck)}`);
      lines.push(`stored settings: ${JSON.stringify(s.settings)}`);
    } else {
      lines.push('the game never answered the probe (not loaded, or it stopped)');
    }
    if (this.pageErrors.length) lines.push('page errors:', ...this.pageErrors.map((e) => `  ${e}`));
    if (this.badResponses.length) lines.push('failed requests:', ...this.badResponses.map((e) => `  ${e}`));
    lines.push(this.console.length ? 'browser console (last 40 lines):' : 'browser console: empty');
    lines.push(...this.console.slice(-40).map((l) => `  ${l}`));
    return lines.join('\n');
  }
}

// The part of the state that says which table is on show and where its cards lie.
function tableOf(state) {
  if (!state) return null;
  return {
    deck: state.deck,
    header: [state.game.holesTxt, state.game.movesTxt, state.game.scoreTxt],
    cards: state.cards.map((c) => [c.sequence, c.ownerDeckIndex, c.frontVisible, c.shown, c.rect.map(Math.round)]),
  };
}

const panelsUp = (s) => Object.keys(s.panels).filter((k) => s.panels[k]);

// A column's exposed card that goes on the waste card: one rank above or below (ace and king are
// neighbours), and a joker goes on anything and takes anything.
function playableCard(state) {
  const byIndex = new Map(state.cards.map((c) => [c.sequence, c]));
  const waste = state.deck.usedDeckArray;
  const top = waste.length ? byIndex.get(waste[waste.length - 1]) : null;
  if (!top) return null;
  for (const column of state.deck.tableauDeckArray) {
    if (!column.length) continue;
    const card = byIndex.get(column[column.length - 1]);
    if (!card || !card.frontVisible || !card.shown) continue;
    const a = card.cardValue, b = top.cardValue;
    if (a === 14 || b === 14 || Math.abs(a - b) === 1 || Math.abs(a - b) === 12) return card;
  }
  return null;
}

function movesOf(state) {
  const n = Number.parseInt(state.game.movesTxt, 10);
  return Number.isNaN(n) ? null : n;
}

// The flow both viewports go through. Each check is a subtest; after a failure the rest are
// skipped, since each stands on the one before.
async function playThrough(t, session, prefix) {
  let failed = false;
  const check = async (name, fn, { always = false } = {}) => {
    await t.test(name, { skip: failed && !always && 'an earlier check failed' }, async () => {
      try {
        await fn();
      } catch (e) {
        failed = true;
        const shot = await session.screenshot(`${prefix}-failure.png`).catch(() => 'none');
        const what = e instanceof PageError ? e.message : e.stack || String(e);
        throw new Error(`${session.name}: ${name}: ${what}\n${session.report()}\nscreenshot: ${shot}`);
      }
    });
  };

  let dealt = null;  // the table after the card was played

  await check('the page loads', async () => {
    await session.open();
    const response = await session.page.goto(baseUrl, { waitUntil: 'load', timeout: kLoadMs });
    if (!response || !response.ok()) throw new PageError(`expected the page at ${baseUrl}, got ${response && response.status()}`);
    const title = await session.page.title();
    if (title !== 'Quillory') throw new PageError(`expected the title "Quillory", got "${title}"`);
    await session.waitFor('the game to start in the page', () => true, kLoadMs);
    if (session.badResponses.length) throw new PageError('expected every file of the site to load');
  });

  await check('the splash gives way to home', async () => {
    let sawSplash = false;
    await session.waitFor('the splash, then the home screen', (s) => {
      if (s.panels.splash) sawSplash = true;
      return sawSplash && !s.panels.splash && s.panels.home;
    }, kLoadMs);
    const continueBtn = await session.probe(home.continue);
    if (continueBtn.shown) throw new PageError('expected no Continue on a fresh profile, it is on show');
  });

  if (session.turnTo) {
    await check('upright it shows the hint to turn; turned, the game fills the screen', async () => {
      const hint = session.page.locator('#turn');
      if (!(await hint.isVisible())) throw new PageError('expected the hint to turn the phone while it is upright');
      await session.screenshot(`${prefix}-upright.png`);
      await session.page.setViewportSize(session.turnTo);
      const { width, height } = session.turnTo;
      const dpr = session.contextOptions.deviceScaleFactor || 1;
      await session.waitFor(`the game to draw into the turned screen, ${width * dpr} x ${height * dpr} pixels`,
        (s) => s.canvas[0] === width * dpr && s.canvas[1] === height * dpr && s.panels.home);
      if (await hint.isVisible()) throw new PageError('expected no hint to turn once the phone is in landscape');
    });
  }

  await check('a setting changes (Sound off)', async () => {
    const before = session.last.settings.Sound;
    if (before !== 1) throw new PageError(`expected the default Sound setting 1 on a fresh profile, got ${before}`);
    await session.tapObject(home.settings);
    await session.waitFor('the settings panel', (s) => s.panels.settings);
    await sleep(400);  // the panel's opening animation
    await session.tapObject(soundToggle);
    await session.waitFor('Sound stored as 0 after tapping its toggle', (s) => s.settings.Sound === 0);
    await session.tapObject(settingsClose);
    await session.waitFor('the settings panel to close onto home', (s) => !s.panels.settings && s.panels.home);
  });

  await check('a course starts', async () => {
    await session.tapObject(home.play);
    await session.waitFor('the course selection', (s) => s.panels.gameSelection);
    await sleep(400);
    await session.tapObject(holes9);
    await session.waitFor('the table of hole 1, dealt', (s) =>
      s.panels.game && !s.game.isGameCompleted && s.game.holesTxt === '1' && s.deck.tableauDeckArray.length === 7 &&
      s.deck.tableauDeckArray.every((c) => c.length > 0) && s.deck.usedDeckArray.length > 0);
    const s = await session.settled();
    if (movesOf(s) === null) throw new PageError(`expected a move count in the header, it shows "${s.game.movesTxt}"`);
  });

  await check('a card is played by a tap on the canvas and the move counter changes', async () => {
    // Turn stock cards with taps on the stock until a column card goes on the waste card.
    let s = session.last;
    for (let draws = 0; !playableCard(s); ++draws) {
      if (!s.deck.dealerDeckArray.length || draws > 30) throw new PageError('expected a playable card within the stock');
      const stock = s.cards.find((c) => c.sequence === s.deck.dealerDeckArray[0]);
      const waste = s.deck.usedDeckArray.length;
      await session.tapRect(stock.rect);
      await session.waitFor('a tap on the stock to turn its card onto the waste pile',
        (n) => n.deck.usedDeckArray.length === waste + 1);
      s = await session.settled();
    }
    const card = playableCard(s);
    const moves = movesOf(s);
    await session.tapRect(card.rect);
    s = await session.waitFor(`card ${card.sequence} (value ${card.cardValue}) on the waste pile after tapping it`,
      (n) => n.deck.usedDeckArray[n.deck.usedDeckArray.length - 1] === card.sequence);
    s = await session.settled();
    if (movesOf(s) !== moves + 1) {
      throw new PageError(`expected the move counter to go from ${moves} to ${moves + 1}, it shows "${s.game.movesTxt}"`);
    }
    if (s.deck.tableauDeckArray.some((c) => c.includes(card.sequence))) {
      throw new PageError(`expected card ${card.sequence} out of its column`);
    }
    dealt = tableOf(s);
    await session.screenshot(`${prefix}-table.png`);
  });

  if (!checkReload) {
    await t.test('a reload keeps the settings and the course; Continue resumes it',
      { skip: 'QUILLORY_WEB_TEST_RELOAD=0' }, () => {});
  } else {
    await check('a reload keeps the settings and the course; Continue resumes it', async () => {
      await session.page.reload({ waitUntil: 'load', timeout: kLoadMs });
      session.last = null;
      await session.waitFor('the home screen after the reload', (s) => !s.panels.splash && s.panels.home, kLoadMs);
      const s = session.last;
      if (s.settings.Sound !== 0) throw new PageError(`expected Sound still 0 after the reload, it is ${s.settings.Sound}`);
      const continueBtn = await session.probe(home.continue);
      if (!continueBtn.shown) throw new PageError('expected Continue on show after the reload (a course in progress)');
      await session.tapObject(home.continue);
      await session.waitFor('the table after Continue', (n) => n.panels.game && !n.game.isGameCompleted);
      const resumed = tableOf(await session.settled());
      const was = JSON.stringify(dealt), is = JSON.stringify(resumed);
      if (was !== is) throw new PageError(`expected the same table as before the reload:\n  before ${was}\n  after  ${is}`);
      await session.screenshot(`${prefix}-resumed.png`);
    });
  }

  await check('nothing went wrong in the page', async () => {
    if (session.pageErrors.length) throw new PageError('expected no uncaught errors in the page');
    // In normal play the game writes nothing to the console's error or warning levels (the debug
    // log goes to console.log, and only with the page's ?log switch).
    const loud = session.console.filter((l) => /^(error|warning): /.test(l));
    if (loud.length) throw new PageError(`expected no console errors or warnings, got:\n  ${loud.join('\n  ')}`);
  }, { always: true });
}

test('desktop window, 1280 x 720, mouse', async (t) => {
  const session = new Session('desktop', { viewport: { width: 1280, height: 720 } }, false);
  try {
    await playThrough(t, session, 'desktop');
  } finally {
    await session.close();
  }
});

test('phone, 390 x 844 turned to landscape, touch', async (t) => {
  // It opens upright, then the phone is turned.
  const session = new Session('phone', {
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
  }, true);
  session.turnTo = { width: 844, height: 390 };
  try {
    await playThrough(t, session, 'phone');
  } finally {
    await session.close();
  }
});
