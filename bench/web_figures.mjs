// The browser build's figures: the page's download gzipped, the time from navigation to the
// first full frame (cold: a fresh browser profile; warm: the same profile again, its service
// worker and picture cache filled), the page's time per frame while a panel is dragged, the
// page's CPU while the screen is still, and with the catalogue made 10 and 100 times larger
// (the desktop benchmarks' scenes) the first frame, a group's selection, an item's tap and the
// frames of a drag. Headless Chromium on loopback; it reports, it does not pass or fail. Each
// figure: the median of the runs, their range and the load average as it was measured.
//   node bench/web_figures.mjs [SITE] [--runs N] [--only size,load,drag,idle,catalogue] [--bench-site DIR]
//   (SITE: build/web/site, and DIR: build/web/bench-site with the larger catalogues packed;
//   scripts/setup.sh web builds the first, `cmake --build build/web --target dressup_bench_site` the second)
import { chromium } from '../web/node_modules/playwright-core/index.mjs';
import { fork } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
let site = path.join(here, '../build/web/site'), benchSite = null, runs = 5;
let only = new Set(['size', 'load', 'drag', 'idle', 'catalogue']);
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--only') only = new Set(args[++i].split(','));
  else if (args[i] === '--bench-site') benchSite = args[++i];
  else site = args[i];
}
benchSite = benchSite || path.join(site, '../bench-site');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => (n / 1024).toFixed(0) + ' KB';
const load = () => os.loadavg()[0].toFixed(1);
// "median (least-most) unit, load a-b" of the runs' values and the load averages they ran at.
function figure(values, loads, digits = 2, unit = 'ms') {
  const f = (x) => x.toFixed(digits);
  return `${f(median(values))} ${unit} (${f(Math.min(...values))}-${f(Math.max(...values))}), load ${Math.min(...loads).toFixed(1)}-${Math.max(...loads).toFixed(1)}`;
}

if (only.has('size')) {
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
  console.log(`  (load ${load()})`);
}

async function serve(dir) {
  const server = fork(path.join(here, '../web/serve.mjs'), [dir, '--port', '0', '--host', '127.0.0.1'], { stdio: ['ignore', 'ignore', 'inherit', 'ipc'] });
  const port = await new Promise((resolve) => server.on('message', (m) => resolve(m.port)));
  return { server, root: `http://127.0.0.1:${port}/` };
}
const shipped = await serve(site);
const url = shipped.root + '?seed=1';
const sandbox = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

async function firstFrame(page) {
  await page.waitForFunction(() => window.dressup && dressup.firstFullFrameAt > 0, null, { timeout: 60000 });
  return page.evaluate(() => [dressup.firstCompleteFrameAt, dressup.firstFullFrameAt]);
}

if (only.has('load')) {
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
  console.log(`  (load ${load()})`);
}

// A finger drags the item panel to and fro: four passes of thirty moves of 8 CSS pixels, a
// move a frame, from the panel's centre (bench/SdlPlayerFrameBench.cpp's
// BM_SdlPlayerFrameWhileDragging does the same to the desktop window). The page's thread per
// frame, and how far the first item went: a drag that missed the panel would move nothing.
async function drag(page, cdp) {
  const at = await page.evaluate(() => dressup.locate('ItemPanel/ItemScroll'));
  const item = await page.evaluate(() => dressup.locate('BtnItem0'));
  await page.evaluate(() => dressup.takeFrameWork());
  const dragStart = Date.now();
  let moved = 0;
  for (let pass = 0; pass < 4; pass++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y }] });
    for (let step = 1; step <= 30; step++) {
      const dx = (pass % 2 ? -1 : 1) * step * 8;
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: at.x - dx, y: at.y }] });
      await page.waitForTimeout(16);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    if (pass === 0) {
      const now = await page.evaluate(() => dressup.locate('BtnItem0'));
      moved = now && item ? Math.abs(now.x - item.x) : Infinity;
    }
  }
  const seconds = (Date.now() - dragStart) / 1000;
  const work = await page.evaluate(() => dressup.takeFrameWork());
  return { seconds, moved, frames: work.frames, perFrame: work.milliseconds / work.frames, longest: work.longest };
}

async function phonePage(browser, address) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(address);
  const [, full] = await firstFrame(page);
  await page.waitForTimeout(1000);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  return { context, page, cdp, full };
}

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: sandbox });
if (only.has('drag') || only.has('idle')) {
  const perFrame = [], longest = [], dragLoads = [], idleShare = [], idleFrames = [], idleLoads = [];
  for (let run = 0; run < runs; run++) {
    const { context, page, cdp } = await phonePage(browser, url);
    if (only.has('drag')) {
      const d = await drag(page, cdp);
      dragLoads.push(os.loadavg()[0]);
      perFrame.push(d.perFrame);
      longest.push(d.longest);
      console.log(`  drag run ${run + 1}: ${d.frames} frames in ${d.seconds.toFixed(1)} s, ${d.perFrame.toFixed(2)} ms each, longest ${d.longest.toFixed(1)} ms, ` +
                  `the first item moved ${d.moved.toFixed(0)} CSS px in the first pass (load ${load()})`);
      if (!(d.moved > 20)) console.log('  the drag did not move the panel: the figure is not of a drag');
    }
    if (only.has('idle')) {
      await page.waitForTimeout(3000); // the screen settles and the frames stop
      const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
      await page.evaluate(() => dressup.takeFrameWork());
      const before = await metric();
      const idleSeconds = 10;
      await page.waitForTimeout(idleSeconds * 1000);
      const after = await metric();
      const work = await page.evaluate(() => dressup.takeFrameWork());
      idleLoads.push(os.loadavg()[0]);
      idleShare.push(100 * (after.TaskDuration - before.TaskDuration) / idleSeconds);
      idleFrames.push(work.frames);
    }
    await context.close();
  }
  if (only.has('drag'))
    console.log(`while dragging the item panel, ${runs} runs: the page's thread per frame ${figure(perFrame, dragLoads)}; the longest frame ${figure(longest, dragLoads, 1)}`);
  if (only.has('idle'))
    console.log(`still screen for 10 s, ${runs} runs: the page's thread busy ${figure(idleShare, idleLoads, 2, '% of one core')}; ${idleFrames.join(', ')} frames run`);
}

// The desktop benchmarks' larger catalogues (scripts/make_bench_catalogue.py): the shipped
// scene's items 10 and 100 times over, or its groups. For each: navigation to the first full
// frame; four groups of the first tab selected in turn and two items tapped on in turn (the
// page's thread in the longest frame within 400 ms of each tap: the frame that handles it);
// the drag above.
if (only.has('catalogue')) {
  if (!fs.existsSync(path.join(benchSite, 'dressup.data'))) {
    console.log(`catalogue: no ${benchSite}; cmake --build build/web --target dressup_bench_site makes it`);
  } else {
    const bench = await serve(benchSite);
    const shots = path.join(benchSite, '../figures');
    fs.mkdirSync(shots, { recursive: true });
    async function tapWork(page, name) {
      const at = await page.evaluate((n) => dressup.locate(n), name);
      if (!at) throw new Error(name + ' is not on the screen');
      await page.evaluate(() => dressup.takeFrameWork());
      await page.touchscreen.tap(at.x, at.y);
      await page.waitForTimeout(400);
      return (await page.evaluate(() => dressup.takeFrameWork())).longest;
    }
    for (const scene of ['dressup', 'catalogue_x10', 'catalogue_x100', 'catalogue_groups_x10', 'catalogue_groups_x100']) {
      const first = [], select = [], tapItem = [], dragFrame = [], loads = [];
      for (let run = 0; run < runs; run++) {
        const { context, page, cdp, full } = await phonePage(browser, `${bench.root}?seed=1&scene=${scene}`);
        first.push(full);
        if (run === 0) await page.screenshot({ path: path.join(shots, scene + '.png') });
        for (let g = 0; g < 4; g++) {
          select.push(await tapWork(page, `GroupContent/BtnItemGroup(Clone)[${g}]`));
          await page.waitForTimeout(300);
        }
        await tapWork(page, 'GroupContent/BtnItemGroup(Clone)[0]');
        await page.waitForTimeout(1000);
        for (const item of ['BtnItem1', 'BtnItem2', 'BtnItem1', 'BtnItem2']) {
          tapItem.push(await tapWork(page, item));
          await page.waitForTimeout(300);
        }
        const d = await drag(page, cdp);
        if (!(d.moved > 20)) console.log(`  ${scene}: the drag did not move the panel`);
        dragFrame.push(d.perFrame);
        loads.push(os.loadavg()[0]);
        await context.close();
      }
      console.log(`${scene}, ${runs} runs: first full frame ${figure(first, loads, 0)}; selecting a group, its frame ${figure(select, loads, 1)}; ` +
                  `tapping an item, its frame ${figure(tapItem, loads, 1)}; dragging, ${figure(dragFrame, loads)} per frame`);
      if (scene === 'dressup') console.log(`  (pictures of each first frame in ${shots})`);
    }
    bench.server.kill();
  }
}
await browser.close();
shipped.server.kill();
