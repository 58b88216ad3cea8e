// The browser build's figures: the page's download gzipped, the time from navigation to the
// first full frame (cold: a fresh browser profile; warm: the same profile again, its service
// worker and picture cache filled), the page's time per frame while a panel is dragged, and
// the page's CPU while the screen is still. Headless Chromium on loopback; it reports, it
// does not pass or fail.
//   node bench/web_figures.mjs [SITE] [--runs N]   (SITE: build/web/site; scripts/setup.sh web builds it)
import { chromium } from '../web/node_modules/playwright-core/index.mjs';
import { fork } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
let site = path.join(here, '../build/web/site'), runs = 5;
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else site = args[i];
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => (n / 1024).toFixed(0) + ' KB';

// What the page fetches, as a server that compresses sends it.
const files = ['index.html', 'dressup.js', 'dressup.wasm', 'dressup.data', 'fonts/DejaVuSans.ttf', 'manifest.webmanifest', 'sw.js', 'icon-192.png'];
let raw = 0, gz = 0;
console.log('download, gzip -9:');
for (const f of files) {
  const bytes = fs.readFileSync(path.join(site, f));
  const z = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gz += z;
  console.log(`  ${f.padEnd(22)} ${kb(bytes.length).padStart(8)} -> ${kb(z).padStart(8)}`);
}
console.log(`  all                    ${kb(raw).padStart(8)} -> ${kb(gz).padStart(8)} (${(gz / 1048576).toFixed(2)} MB)`);

const server = fork(path.join(here, '../web/serve.mjs'), [site, '--port', '0', '--host', '127.0.0.1'], { stdio: ['ignore', 'ignore', 'inherit', 'ipc'] });
const port = await new Promise((resolve) => server.on('message', (m) => resolve(m.port)));
const url = `http://127.0.0.1:${port}/?seed=1`;
const sandbox = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

async function firstFrame(page) {
  await page.waitForFunction(() => window.dressup && dressup.firstFullFrameAt > 0, null, { timeout: 60000 });
  return page.evaluate(() => [dressup.firstCompleteFrameAt, dressup.firstFullFrameAt]);
}

const cold = [], warm = [], coldAll = [], warmAll = [];
for (let i = 0; i < runs; i++) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'dressup-profile-'));
  const context = await chromium.launchPersistentContext(profile, { executablePath: '/usr/bin/chromium', args: sandbox, ...phone });
  let page = context.pages()[0] || await context.newPage();
  await page.goto(url);
  let [complete, full] = await firstFrame(page);
  cold.push(full);
  coldAll.push(complete);
  // The service worker has the build and the page's cache has the pictures: a later visit.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready.then(() => true), null, { timeout: 30000 });
  await page.waitForTimeout(1500);
  await page.close();
  page = await context.newPage();
  await page.goto(url);
  [complete, full] = await firstFrame(page);
  warm.push(full);
  warmAll.push(complete);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`navigation to the first frame with every picture, median of ${runs}: cold ${median(coldAll).toFixed(0)} ms (${coldAll.map((t) => t.toFixed(0)).join(', ')}), ` +
            `warm ${median(warmAll).toFixed(0)} ms (${warmAll.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`navigation to the first full frame (every picture at its drawn size), median of ${runs}: cold ${median(cold).toFixed(0)} ms (${cold.map((t) => t.toFixed(0)).join(', ')}), ` +
            `warm ${median(warm).toFixed(0)} ms (${warm.map((t) => t.toFixed(0)).join(', ')})`);

// Frames while a finger drags the item panel, and the CPU of a still screen.
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: sandbox });
const context = await browser.newContext(phone);
const page = await context.newPage();
await page.goto(url);
await firstFrame(page);
await page.waitForTimeout(1000);
const cdp = await context.newCDPSession(page);
await cdp.send('Performance.enable');
const at = await page.evaluate(() => dressup.locate('ItemPanel/ItemScroll'));
await page.evaluate(() => dressup.takeFrameWork());
const dragStart = Date.now();
for (let pass = 0; pass < 4; pass++) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x + 120, y: at.y }] });
  for (let step = 1; step <= 30; step++) {
    const dx = (pass % 2 ? -1 : 1) * step * 8;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: at.x + 120 - dx, y: at.y }] });
    await page.waitForTimeout(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
const dragSeconds = (Date.now() - dragStart) / 1000;
const drag = await page.evaluate(() => dressup.takeFrameWork());
console.log(`while dragging the item panel (${dragSeconds.toFixed(1)} s): ${drag.frames} frames, ` +
            `${(drag.milliseconds / drag.frames).toFixed(2)} ms of the page's thread each on average, longest ${drag.longest.toFixed(1)} ms`);

await page.waitForTimeout(3000); // the screen settles and the frames stop
const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
await page.evaluate(() => dressup.takeFrameWork());
const before = await metric();
const idleSeconds = 10;
await page.waitForTimeout(idleSeconds * 1000);
const after = await metric();
const idleFrames = await page.evaluate(() => dressup.takeFrameWork());
const busy = after.TaskDuration - before.TaskDuration;
console.log(`still screen for ${idleSeconds} s: ${idleFrames.frames} frames run, the page's thread busy ${(busy * 1000).toFixed(1)} ms ` +
            `(${(100 * busy / idleSeconds).toFixed(2)} % of one core)`);
await browser.close();
server.kill();
