// The browser's platform services in headless Chromium, on the probe page (ServicesProbe.cpp):
// the audio context resumes at the first tap and a clip decodes; the data folder survives a
// reload through IndexedDB; the gallery's download arrives under the desktop's name; the
// clipboard keeps a share code; only https pages open; the language follows the browser's.
//   node tests/web/services.mjs <folder with web_services_probe.js/.wasm>
// playwright-core comes from web/node_modules (scripts/setup.sh web), else NODE_PATH; Chromium
// at $CHROMIUM or /usr/bin/chromium. Prints "N passed, N failed"; a failure exits 1.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const { chromium } = (() => {
  try {
    return createRequire(path.join(root, 'web', 'package.json'))('playwright-core');
  } catch (e) {
    return createRequire(import.meta.url)('playwright-core');
  }
})();
const built = path.resolve(process.argv[2] || 'build/wasm/platform/backends/web');

const files = {
  '/': path.join(here, 'probe.html'),
  '/web_services_probe.js': path.join(built, 'web_services_probe.js'),
  '/web_services_probe.wasm': path.join(built, 'web_services_probe.wasm'),
};
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.ogg': 'audio/ogg' };
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://localhost');
  let file = files[url.pathname];
  if (!file && url.pathname.startsWith('/content/audio/')) file = path.join(root, url.pathname.replace(/^\/+/, ''));
  if (!file || !fs.existsSync(file) || file.includes('..')) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const origin = `http://localhost:${server.address().port}`;

let passed = 0, failed = 0;
function check(what, ok, detail) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || detail === undefined ? '' : ': ' + JSON.stringify(detail)}`);
}
const until = async (page, test, ms = 5000) => {
  const end = Date.now() + ms;
  for (;;) {
    const state = await page.evaluate(() => probeState());
    if (test(state) || Date.now() > end) return state;
    await page.waitForTimeout(50);
  }
};

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true });
try {
  const context = await browser.newContext({ locale: 'pt-BR', acceptDownloads: true, viewport: { width: 390, height: 844 }, hasTouch: true });
  // Headless Chromium lets audio start without a tap, and Playwright's calls into the page count
  // as taps; a phone's browser does neither. This context starts suspended and resumes only
  // within a real tap (a trusted press event), as theirs do.
  await context.addInitScript(() => {
    let lastTap = -Infinity;
    for (const type of ['mousedown', 'pointerup', 'touchend', 'keydown', 'click'])
      window.addEventListener(type, (e) => { if (e.isTrusted) lastTap = performance.now(); }, true);
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        this.allowed = false;
      }
      get state() {
        const real = super.state;
        return this.allowed || real === 'closed' ? real : 'suspended';
      }
      resume() {
        if (performance.now() - lastTap > 1000) return Promise.reject(new DOMException('a tap is needed', 'NotAllowedError'));
        this.allowed = true;
        return super.resume();
      }
    };
  });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
  // Pages outside the game are answered here: the test must not reach the network.
  await context.route(/^https:/, (route) => route.fulfill({ status: 200, contentType: 'text/html', body: 'outside page' }));
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  // A clip that does not load or decode is reported on the console.
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  await page.goto(origin + '/');
  await page.waitForFunction(() => document.getElementById('status').textContent === 'ready');

  let state = await until(page, (s) => !s.storage.pending && !s.storage.running);
  await page.waitForTimeout(300); // time for a context to start on its own
  check('the data folder was read back from IndexedDB', state.storage.enabled, state);
  check('a first visit counts 1', state.visits === 1, state);
  check('the language is the browser\'s (pt-BR -> pt)', state.language === 'pt', state);

  state = await page.evaluate(() => probeState());
  check('the audio context waits for a tap', state.audio === 'suspended', state);
  await page.evaluate(() => withText('audio/sfx_click.ogg', (p) => Module._probe_play(p, 0.05, 1)));
  await page.mouse.click(100, 100);
  state = await until(page, (s) => s.audio === 'running');
  check('the first tap resumes the audio context', state.audio === 'running', state);
  state = await until(page, (s) => s.playing);
  check('a sound (looped) plays after the tap', state.playing && !state.streaming, state);
  await page.evaluate(() => withText('audio/music_bright.ogg', (p) => Module._probe_play(p, 12, 1)));
  state = await until(page, (s) => s.streaming);
  check('the music streams', state.playing && state.streaming, state);
  // decodeAudioData of the Ogg music, as the device does it.
  const decoded = await page.evaluate(async () => {
    const bytes = await (await fetch('content/audio/music_bright.ogg')).arrayBuffer();
    const buffer = await new AudioContext().decodeAudioData(bytes);
    return buffer.duration;
  });
  check('the Ogg music decodes', decoded > 1, decoded);

  // A settings change is copied out; the reload reads it back.
  await page.evaluate(() => withText('music', (p) => Module._probe_set(p, 0)));
  state = await until(page, (s) => !s.storage.pending && !s.storage.running);
  check('the copy to IndexedDB finished', !state.storage.pending && state.storage.failures === 0, state);
  await page.reload();
  await page.waitForFunction(() => document.getElementById('status').textContent === 'ready');
  state = await until(page, (s) => !s.storage.pending && !s.storage.running);
  check('the settings file survives a reload', state.visits === 2, state);
  check('a reloaded page saves again', state.storage.enabled, state);

  // A second tab reads the saved data but leaves the saving to the first.
  const second = await context.newPage();
  await second.goto(origin + '/');
  await second.waitForFunction(() => document.getElementById('status').textContent === 'ready', null, { timeout: 10000 });
  const other = await second.evaluate(() => probeState());
  check('a second tab reads the saved data and does not save', other.visits === 3 && !other.storage.enabled, other);
  await second.close();

  const download = page.waitForEvent('download', { timeout: 5000 });
  await page.evaluate(() => Module._probe_export());
  const file = await download;
  const name = file.suggestedFilename();
  check('the download is named as on the desktop', /^Pindora_\d{8}_\d{6}\.png$/.test(name), name);
  const saved = fs.readFileSync(await file.path());
  check('the download holds the picture', saved.subarray(0, 4).toString('latin1') === '\x89PNG', saved.length);
  state = await until(page, (s) => s.export !== 'waiting');
  check('the export reports success', state.export === 'ok ' + name, state);

  await page.mouse.click(100, 100);
  const copied = await page.evaluate(() => withText('PND-1234', (p) => Module._probe_copy(p)));
  state = await page.evaluate(() => probeState());
  check('a copied share code pastes in the game', copied === 1 && state.clipboard === 'PND-1234', state);
  const system = await page.evaluate(() => navigator.clipboard.readText());
  check('the code is on the system clipboard', system === 'PND-1234', system);

  const popups = [];
  context.on('page', (p) => popups.push(p));
  const refused = await page.evaluate(() => ['javascript:alert(1)', 'http://tovi.games', 'https://a"b'].map((u) => withText(u, (p) => Module._probe_open(p))));
  check('no address but plain https opens', refused.every((r) => r === 0), refused);
  await page.mouse.click(100, 100);
  const popup = context.waitForEvent('page', { timeout: 5000 });
  const opened = await page.evaluate(() => withText('https://tovi.games/privacy-policy', (p) => Module._probe_open(p)));
  await (await popup).waitForLoadState();
  check('an https page opens in a new tab', opened === 1 && popups.length === 1 && popups[0].url() === 'https://tovi.games/privacy-policy',
    { opened, popups: popups.map((p) => p.url()) });
  if (popups.length) check('the new tab has no handle on the game', await popups[0].evaluate(() => window.opener === null));

  check('the page ran without errors', problems.length === 0, problems);

  // A browser that keeps no IndexedDB (some private modes): the game plays, keeps its data for
  // the visit and says so.
  const bare = await browser.newContext();
  await bare.addInitScript(() => Object.defineProperty(window, 'indexedDB', { get: () => undefined }));
  const plain = await bare.newPage();
  const warnings = [];
  plain.on('console', (m) => warnings.push(m.text()));
  await plain.goto(origin + '/');
  await plain.waitForFunction(() => document.getElementById('status').textContent === 'ready');
  const alone = await plain.evaluate(() => probeState());
  check('without IndexedDB the page plays and keeps nothing', alone.visits === 1 && !alone.storage.enabled, alone);
  check('and says so', warnings.some((w) => w.includes('cannot read the saved data') && w.includes('no IndexedDB')), warnings);
  await bare.close();
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
