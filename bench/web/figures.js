// The web build's figures, measured in headless chromium against the built site served on
// 127.0.0.1 by this script itself:
//   - the total transfer, gzipped: every file the page loads, plus the manifest and its icons
//     (which a phone fetches when the game is added to its home screen), each gzipped at level 9
//     as a static server would send it;
//   - navigation to the first frame of the splash: the page's "quillory-first-frame" performance
//     mark, set when the first frame has gone to the canvas; the median of several cold loads;
//   - frame time while dealing: the time spent in the game's loop body in each browser frame
//     (emscripten's pre/post main loop hooks), from the tap on "9 holes" until the deal is over,
//     and when each frame over 8 ms began after the tap (the tap's own frame is at +0 to +17),
//     and each deal's frames of its first 150 ms (the tap, the game panel's first drawing, the
//     cards made, the par search started);
//   - idle passes on home: the same on a phone-sized page at 3x pixels while home stands still
//     after the splash (pictures are made ready in such frames), and the size of the art cache
//     (in the page's memory) after them.
//
//   node bench/web/figures.js [SITE_DIR] [RUNS] [DEALS]
// SITE_DIR defaults to build-web/site, RUNS (cold loads for the first frame) to 9, DEALS (courses
// started, each on a fresh page; also the phone loads for the idle passes) to 3. The table's screenshot goes to the temp folder. Needs
// Debian's chromium and playwright-core (the copy tests/web/run.sh installs is found by itself).
// Not part of CI: run it by hand on the reserved cores, e.g.
//   flock /work/.cores-9-11.lock taskset -c 9-11 node bench/web/figures.js
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
// playwright-core: QUILLORY_PLAYWRIGHT, else NODE_PATH, else the copy the browser test installs.
function playwright() {
  if (process.env.QUILLORY_PLAYWRIGHT) return require(process.env.QUILLORY_PLAYWRIGHT);
  try { return require('playwright-core'); } catch (e) { /* look in the browser test's cache */ }
  const root = path.join(process.env.QUILLORY_WEB_CACHE || path.join(os.homedir(), '.cache/quillory-web'), 'node');
  const found = fs.existsSync(root) ? fs.readdirSync(root).filter(d => d.startsWith('playwright-core-')).sort() : [];
  if (!found.length) throw new Error('no playwright-core: run bash tests/web/run.sh once, or set NODE_PATH');
  return require(path.join(root, found[found.length - 1], 'node_modules/playwright-core'));
}
const { chromium } = playwright();

const site = path.resolve(process.argv[2] || 'build-web/site');
const runs = Number(process.argv[3] || 9);
const deals = Number(process.argv[4] || 3);
const kinds = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream',
};

function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kinds[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Every thread of the browser on this script's own cores. Chromium's software WebGL starts its
// drawing threads pinned to the machine's first cores whatever the affinity it was started with,
// so run on reserved cores its frames would wait on whatever else runs on those. Linux only (taskset);
// QUILLORY_FIGURES_NO_PIN=1 leaves the browser's threads where it puts them.
function pinBrowserThreads() {
  if (process.env.QUILLORY_FIGURES_NO_PIN || process.platform !== 'linux') return;
  let mask;
  try { mask = execFileSync('taskset', ['-p', String(process.pid)], { encoding: 'utf8' }).trim().split(' ').pop(); } catch (e) { return; }
  const parentOf = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      parentOf.set(Number(d), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) { /* gone meanwhile */ }
  }
  const below = pid => { for (let p = parentOf.get(pid); p; p = parentOf.get(p)) if (p === process.pid) return true; return false; };
  for (const pid of parentOf.keys()) {
    if (!below(pid)) continue;
    try { execFileSync('taskset', ['-a', '-p', mask, String(pid)], { stdio: 'ignore' }); } catch (e) { /* gone meanwhile */ }
  }
}

const gzipped = file => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
const median = xs => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(q * s.length))]; };

async function main() {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  // A fresh profile of its own (playwright makes one for each launch).
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--no-first-run'],
  });
  // The taps below are at the home screen's Play and the new-course popup's "9 holes" here.
  const viewport = { width: 1280, height: 720 };

  // Cold loads: a fresh context (no cache) each time.
  const firstFrames = [];
  const loaded = new Set();
  for (let i = 0; i < runs; ++i) {
    const ctx = await browser.newContext({ viewport });
    const page = await ctx.newPage();
    page.on('response', r => { if (r.status() === 200) loaded.add(new URL(r.url()).pathname); });
    await page.goto(url);
    const at = await page.waitForFunction(
      () => performance.getEntriesByName('quillory-first-frame')[0]?.startTime, null, { timeout: 30000 });
    firstFrames.push(await at.jsonValue());
    await ctx.close();
  }

  // What a phone adds to its home screen with: the manifest and its icons.
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  const files = new Set([...loaded].map(p => (p === '/' ? 'index.html' : p.slice(1))));
  files.add('manifest.webmanifest');
  for (const icon of manifest.icons || []) files.add(icon.src);
  let total = 0;
  const sizes = [];
  for (const f of [...files].sort()) {
    const g = gzipped(path.join(site, f));
    total += g;
    sizes.push(`${f} ${g}`);
  }

  // Frame time while dealing: the loop body's time in each browser frame from the tap that
  // starts a course until the deal has settled, over `deals` fresh pages.
  const frames = [];
  const over = [];  // the frames over 8 ms, with their start after the tap
  const starts = [];  // each deal's frames with work in its first 150 ms (the course start)
  for (let d = 0; d < deals; ++d) {
    const ctx = await browser.newContext({ viewport });
    const page = await ctx.newPage();
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('quillory-first-frame').length > 0);
    pinBrowserThreads();
    await page.evaluate(() => {
      window.figureFrames = null;
      let t0 = 0;
      Module.preMainLoop = () => { t0 = performance.now(); };
      Module.postMainLoop = () => {
        if (!window.figureFrames) return;
        window.figureFrames.push(performance.now() - t0);
        window.figureStarts.push(t0 - window.figureTap);
      };
    });
    await page.waitForTimeout(4000);  // the splash gives way to home, whose pictures are made ready
    await page.mouse.click(440, 320);  // Play
    await page.waitForTimeout(1500);
    await page.evaluate(() => { window.figureFrames = []; window.figureStarts = []; window.figureTap = performance.now(); });
    await page.mouse.click(490, 400);  // 9 holes
    await page.waitForTimeout(3000);
    const [took, at] = await page.evaluate(() => [window.figureFrames, window.figureStarts]);
    frames.push(...took);
    took.forEach((t, i) => { if (t > 8) over.push(`deal ${d + 1} at +${at[i].toFixed(0)} ms: ${t.toFixed(1)} ms`); });
    starts.push(took.filter((t, i) => at[i] < 150 && t > 0.2).map(t => t.toFixed(1)).join(' '));
    if (d === 0) await page.screenshot({ path: path.join(os.tmpdir(), 'quillory-figures-table.png') });
    await ctx.close();
  }
  // Idle passes on home: the loop body's time in each browser frame from 1.7 s after the first
  // frame (the splash gives way at 1.5 s of the scene) for 7 s, on a phone at 3x pixels, where
  // every picture is nine times the work. Pictures are made ready in idle frames, so one that
  // does not fit a frame's budget shows here as a frame a tap would wait for.
  const idle = [];
  const artCache = [];
  for (let d = 0; d < deals; ++d) {
    const ctx = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
                                           isMobile: true, hasTouch: true });
    const page = await ctx.newPage();
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('quillory-first-frame').length > 0);
    pinBrowserThreads();
    await page.evaluate(() => {
      window.figureFrames = [];
      const first = performance.getEntriesByName('quillory-first-frame')[0].startTime;
      let t0 = 0;
      Module.preMainLoop = () => { t0 = performance.now(); };
      Module.postMainLoop = () => { const now = performance.now(); if (now - first > 1700) window.figureFrames.push(now - t0); };
    });
    await page.waitForTimeout(7000);
    idle.push(...await page.evaluate(() => window.figureFrames));
    // The art cache the prewarm filled meanwhile: its files in emscripten's in-memory file system.
    artCache.push(await page.evaluate(() => {
      let count = 0, bytes = 0;
      const walk = dir => {
        let names = [];
        try { names = FS.readdir(dir); } catch (e) { return; }
        for (const n of names) {
          if (n === '.' || n === '..') continue;
          const st = FS.stat(`${dir}/${n}`);
          if (FS.isDir(st.mode)) walk(`${dir}/${n}`); else { ++count; bytes += st.size; }
        }
      };
      walk('/home/web_user/.cache');
      return { count, bytes };
    }));
    await ctx.close();
  }
  await browser.close();
  server.close();

  const busy = frames.filter(t => t > 0.2);  // passes that stepped or drew (idle ones take ~0.02 ms)
  const ms = t => t.toFixed(2);
  console.log(`total transfer, gzipped: ${total} bytes (${(total / 1048576).toFixed(2)} MiB): ${sizes.join(', ')}`);
  console.log(`navigation to the first frame: median ${ms(median(firstFrames))} ms over ${runs} cold loads ` +
              `(${firstFrames.map(ms).join(' ')})`);
  console.log(`frame time while dealing: ${deals} deals, ${frames.length} browser frames, ${busy.length} with work: ` +
              `median ${ms(median(busy))} ms, 95th percentile ${ms(quantile(busy, 0.95))} ms, ` +
              `longest ${ms(Math.max(...frames))} ms, ${frames.filter(t => t > 8).length} over 8 ms` +
              (over.length ? ` (${over.join('; ')})` : ''));
  console.log(`the course start's frames with work (first 150 ms after the tap), ms: ${starts.join('; ')}`);
  const idleLongest = [...idle].sort((a, b) => b - a).slice(0, 5);
  console.log(`idle passes on home (phone, 3x pixels): ${deals} loads, ${idle.length} browser frames: ` +
              `longest ${idleLongest.map(ms).join(' ')} ms, ${idle.filter(t => t > 8).length} over 8 ms`);
  console.log(`art cache after them (phone, 3x pixels): ` +
              artCache.map(a => `${a.count} pictures, ${(a.bytes / 1e6).toFixed(1)} MB`).join('; '));
}

main().catch(e => { console.error(e); process.exit(1); });
