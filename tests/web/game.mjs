// The browser's services inside the game's own page, in headless Chromium on a phone-sized
// touch screen: the texts in the first of the browser's languages the game has, the music
// heard from the first tap, and the photo button's picture arriving as a download named as on
// the desktop, with the game's success popup.
//   node tests/web/game.mjs [SITE] [--shots DIR]   (SITE: build/web/site; pictures go to SITE/../services)
import fs from 'node:fs';
import path from 'node:path';
import { fork } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const { chromium } = createRequire(path.join(root, 'web', 'package.json'))('playwright-core');
const args = process.argv.slice(2);
let site = path.join(root, 'build/web/site'), shots = null;
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--shots') shots = args[++i];
  else site = args[i];
}
shots = shots || path.join(site, '../services');
fs.mkdirSync(shots, { recursive: true });

let passed = 0, failed = 0;
function check(what, ok, detail) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || detail === undefined ? '' : ': ' + JSON.stringify(detail)}`);
}

const server = fork(path.join(root, 'web/serve.mjs'), [site, '--port', '0', '--host', '127.0.0.1'], { stdio: ['ignore', 'ignore', 'inherit', 'ipc'] });
const port = await new Promise((resolve, reject) => {
  server.on('message', (m) => resolve(m.port));
  server.on('exit', (code) => reject(new Error('the server stopped (' + code + ')')));
});
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                        args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [] });
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                                             acceptDownloads: true });
  // As a player who allowed the page the clipboard.
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await context.addInitScript(() => {
    // The player's languages: one the game lacks, then French.
    Object.defineProperty(Navigator.prototype, 'languages', { get: () => ['it-IT', 'fr-CA', 'en'] });
    Object.defineProperty(Navigator.prototype, 'language', { get: () => 'it-IT' });
    // As on a phone: audio waits for a real tap (see tests/web/services.mjs).
    let lastTap = -Infinity;
    for (const type of ['mousedown', 'pointerup', 'touchend', 'keydown', 'click'])
      window.addEventListener(type, (e) => { if (e.isTrusted) lastTap = performance.now(); }, true);
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...a) { super(...a); this.allowed = false; }
      get state() { const s = super.state; return this.allowed || s === 'closed' ? s : 'suspended'; }
      resume() {
        if (performance.now() - lastTap > 1000) return Promise.reject(new DOMException('a tap is needed', 'NotAllowedError'));
        this.allowed = true;
        return super.resume();
      }
    };
  });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  const state = () => page.evaluate(() => dressup.state());
  const until = async (test, ms = 10000) => {
    const end = Date.now() + ms;
    for (;;) {
      const v = await test();
      if (v || Date.now() > end) return v;
      await page.waitForTimeout(50);
    }
  };
  const music = () => page.evaluate(() => ({
    context: DressupAudio.context ? DressupAudio.context.state : 'none',
    streaming: Object.values(DressupAudio.sources).some((s) => s.main && s.main.stream && s.main.playing && !s.main.el.paused),
  }));
  const textOf = (s, end) => {
    const o = s.objects.find((x) => x.path.endsWith(end));
    const t = o && o.components.find((c) => c.type === 'Text');
    return t ? t.fields.text : undefined;
  };

  await page.goto(`http://127.0.0.1:${port}/?ads=fast&seed=1`);
  await page.waitForFunction(() => window.dressup && dressup.ready() && dressup.firstFullFrame() > 0, null, { timeout: 30000 });
  let s = await state();
  check('the texts follow the first of the browser\'s languages the game has (it-IT, fr-CA: French)', s.language === 'fr', s.language);
  let m = await music();
  check('no music before the first tap', m.context === 'suspended' && !m.streaming, m);

  const at = await page.evaluate(() => dressup.locate('BtnScreenshot'));
  const download = page.waitForEvent('download', { timeout: 15000 });
  await page.touchscreen.tap(at.x, at.y);
  m = await until(async () => { const v = await music(); return v.streaming ? v : null; }) || await music();
  check('the first tap starts the music', m.context === 'running' && m.streaming, m);

  const file = await download.catch((e) => null);
  check('the photo arrives as a download', !!file);
  if (file) {
    const name = file.suggestedFilename();
    check('named as on the desktop', /^Pindora_\d{8}_\d{6}\.png$/.test(name), name);
    const saved = path.join(shots, name);
    await file.saveAs(saved);
    const bytes = fs.readFileSync(saved);
    check('a PNG of the look', bytes.subarray(1, 4).toString('latin1') === 'PNG' && bytes.length > 10000, bytes.length);
  }
  s = await until(async () => { const v = await state(); return (textOf(v, 'PopupScreenshot/Window/Message') || '').length ? v : null; }) || await state();
  const message = textOf(s, 'PopupScreenshot/Window/Message');
  check('the game\'s success popup says so, in French', message === "Ta tenue est enregistrée dans la galerie !\n'Pindora'", message);
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(shots, 'photo-popup.png') });

  // The share code goes to the system clipboard; a code copied in another app pastes in.
  const tapOn = async (name) => {
    const p = await until(() => page.evaluate((n) => dressup.locate(n), name));
    await page.touchscreen.tap(p.x, p.y);
    await page.waitForTimeout(300);
  };
  const looksFields = (v) => v.objects.flatMap((o) => o.components).find((c) => c.type === 'LooksController').fields;
  const fieldValue = (v) => {
    const c = v.objects.flatMap((o) => o.components).find((x) => x.type === 'ShareCodeField');
    return c && c.fields.value;
  };
  await tapOn('PopupScreenshot/Window/BtnClose');
  await tapOn('BtnLooks');
  await tapOn('LooksPanel/Window/BtnShare');
  s = await state();
  const code = looksFields(s).shareCode;
  const onClipboard = await page.evaluate(() => navigator.clipboard.readText());
  check('Share puts the look\'s code on the system clipboard', !!code && onClipboard === code, { code, onClipboard });
  await page.evaluate(() => navigator.clipboard.writeText('ABC234'));
  await tapOn('LooksPanel/Window/BtnPaste');
  s = await state();
  check('a code copied elsewhere pastes into the game', fieldValue(s) === 'ABC234', fieldValue(s));
  await page.screenshot({ path: path.join(shots, 'pasted.png') });
  // Ctrl+V in the field being typed in: the browser's paste, once.
  await tapOn('LooksPanel/Window/CodeField');
  for (let i = 0; i < 8; i++) await page.keyboard.press('Backspace');
  await page.evaluate(() => navigator.clipboard.writeText('XYZ789'));
  await page.keyboard.press('Control+V');
  await page.waitForTimeout(300);
  s = await state();
  check('Ctrl+V in the code field pastes the code once', fieldValue(s) === 'XYZ789', fieldValue(s));

  check('the page ran without errors', problems.length === 0, problems);
} finally {
  await browser.close();
  server.kill();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
