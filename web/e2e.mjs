// The browser build end to end, in headless Chromium on a phone-sized touch screen: the page
// is served from the build folder on loopback, the game is played with taps, and what it does
// is checked in its state dump and in the picture on the canvas.
//   node web/e2e.mjs [SITE] [--shots DIR]   (SITE: build/web/site; pictures go to SITE/../e2e)
import { chromium } from 'playwright-core';
import { fork } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
let site = path.join(here, '../build/web/site'), shots = null;
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--shots') shots = args[++i];
  else site = args[i];
}
shots = shots || path.join(site, '../e2e');
fs.mkdirSync(shots, { recursive: true });
const started = Date.now();
let checks = 0;
class Failed extends Error {}
function check(ok, what) {
  checks++;
  if (!ok) throw new Failed(what);
}

const server = fork(path.join(here, 'serve.mjs'), [site, '--port', '0', '--host', '127.0.0.1'], { stdio: ['ignore', 'ignore', 'inherit', 'ipc'] });
const port = await new Promise((resolve, reject) => {
  server.on('message', (m) => resolve(m.port));
  server.on('exit', (code) => reject(new Error('the server stopped (' + code + ')')));
});
const root = `http://127.0.0.1:${port}/`;
// Chromium will not run as root inside its sandbox; CI runs as root in a container.
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                        args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [] });
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const context = await browser.newContext(phone);
const page = await context.newPage();
const logged = [];
page.on('console', (m) => logged.push(m.text()));
page.on('pageerror', (e) => logged.push('page error: ' + e.message));

const state = () => page.evaluate(() => dressup.state());
const worn = (s) => s.objects.map((o) => o.path).filter((p) => /^Doll\/[^/]+\(Clone\)$/.test(p)).sort();
const object = (s, end) => s.objects.find((o) => o.path === end || o.path.endsWith('/' + end));
const looks = (s) => s.objects.flatMap((o) => o.components).find((c) => c.type === 'LooksController').fields;
async function until(what, test, seconds = 15) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Failed('waited ' + seconds + ' s for ' + what);
    await page.waitForTimeout(50);
  }
}
async function fullFrame() {
  await page.waitForFunction(() => window.dressup && dressup.ready() && dressup.firstFullFrame() > 0, null, { timeout: 30000 });
}
// Frames the game has run: a tap lands in one, its effects show in the next ones.
async function frames(n) {
  const from = await page.evaluate(() => dressup.frames());
  await until(n + ' frames', async () => (await page.evaluate(() => dressup.frames())) >= from + n);
}
async function tap(name) {
  const at = await until('"' + name + '" on the screen', () => page.evaluate((n) => dressup.locate(n), name));
  await page.touchscreen.tap(at.x, at.y);
  await frames(3);
  return at;
}
// The canvas's colour at a point in CSS pixels.
const colour = (at) => page.evaluate(({ x, y }) => {
  const c = Module.canvas, r = window.devicePixelRatio;
  return Array.from(c.getContext('2d').getImageData(Math.round(x * r), Math.round(y * r), 1, 1).data.slice(0, 3));
}, at);
const differs = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > 60;

let status = 0;
try {
  // The first frame: the doll and both panels, every picture drawn.
  await page.goto(root + '?ads=fast&seed=1');
  await fullFrame();
  const picture = await page.evaluate(() => {
    const c = Module.canvas, d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data, seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
    return { width: c.width, height: c.height, colours: seen.size };
  });
  check(picture.width === 780 && picture.height === 1688, 'the canvas fills the phone screen at its pixel ratio: ' + JSON.stringify(picture));
  check(picture.colours > 200, 'the first frame shows the game, not a blank page: ' + picture.colours + ' colours');
  await page.screenshot({ path: path.join(shots, 'portrait.png') });

  // A tap on an item puts it on, in place of the dress she wears.
  const before = worn(await state());
  const onDoll = await page.evaluate(() => dressup.locate('Doll/Sunny Dress(Clone)'));
  check(onDoll && before.includes('Doll/Sunny Dress(Clone)'), 'she starts in the Sunny Dress: ' + before.join(', '));
  // A colour swatch recolours the dress she wears: the browser draws the recoloured art.
  const yellow = await colour(onDoll);
  await tap('Swatch2');
  const recoloured = await until('the dress in another colour', async () => { const c = await colour(onDoll); return differs(c, yellow) && c; });
  check(worn(await state()).includes('Doll/Sunny Dress(Clone)'), 'the same dress, recoloured: ' + yellow + ' then ' + recoloured);
  await page.screenshot({ path: path.join(shots, 'recoloured.png') });

  const dressColour = await colour(onDoll);
  await tap('BtnItem1');
  const dressed = await until('a new dress on the doll', async () => {
    const now = worn(await state());
    return now.some((p) => !before.includes(p)) && now;
  });
  const added = dressed.filter((p) => !before.includes(p));
  check(added.length === 1 && !dressed.includes('Doll/Sunny Dress(Clone)'), 'one dress for the other: ' + added.join(', '));
  await frames(10);
  const newColour = await colour(onDoll);
  check(differs(newColour, dressColour), 'the picture shows the other dress: ' + dressColour + ' then ' + newColour);
  await page.screenshot({ path: path.join(shots, 'dressed.png') });

  // A tap on the doll takes it off, once the question is answered.
  const name = added[0];
  await tap(name);
  await tap('PopupUnequip/Window/BtnYes');
  const undressed = await until('the dress off', async () => {
    const now = worn(await state());
    return !now.includes(name) && now;
  });
  check(!undressed.includes(name), name + ' is off');
  await frames(10);
  const offColour = await colour(onDoll);
  check(differs(offColour, newColour), 'the picture shows the dress gone: ' + newColour + ' then ' + offColour);
  await page.screenshot({ path: path.join(shots, 'undressed.png') });

  // A locked dress: yes to the video, the video to its end, closed; the dress is unlocked.
  await tap('ItemPanel/BtnScrollRight');
  await tap('ItemPanel/BtnScrollRight');
  await frames(45);
  check(object(await state(), 'BtnItem3/LockIcon3').active, 'the third dress is locked');
  await tap('LockIcon3');
  await tap('DialogReward/Window/BtnYes');
  const shownAt = await until('the video', async () => { const s = await state(); return s.advertising.screen.showing && s.time; });
  await page.screenshot({ path: path.join(shots, 'video.png') });
  // The fast profile's video lasts 3 s: to its end, on the game's clock and the wall's.
  await page.waitForTimeout(3500);
  await until('the video to end', async () => (await state()).time > shownAt + 3.5);
  await tap('AdClose');
  await until('the dress unlocked', async () => {
    const s = await state();
    return !s.advertising.screen.showing && s.settings.LockIcon3Group0number_doll0 === 1;
  });
  await until('its lock gone from the panel', async () => !object(await state(), 'BtnItem3/LockIcon3').active, 5);
  checks++;
  await page.screenshot({ path: path.join(shots, 'unlocked.png') });

  // The camera: the look as a photo, downloaded under the gallery's name.
  const downloading = page.waitForEvent('download', { timeout: 15000 });
  await tap('BtnScreenshot');
  const photo = await downloading;
  check(/^Pindora_\d{8}_\d{6}(_\d+)?\.png$/.test(photo.suggestedFilename()), 'the photo is named as in the gallery: ' + photo.suggestedFilename());
  await photo.saveAs(path.join(shots, 'photo.png'));
  const png = fs.readFileSync(path.join(shots, 'photo.png'));
  check(png.length > 10000 && png.readUInt32BE(0) === 0x89504e47 && png.readUInt32BE(16) === 780 && png.readUInt32BE(20) === 1688,
        'the photo is a picture of the screen: ' + png.length + ' bytes, ' + png.readUInt32BE(16) + 'x' + png.readUInt32BE(20));
  await page.screenshot({ path: path.join(shots, 'saved.png') });
  await tap('PopupScreenshot/Window/BtnClose');

  // A saved look and the unlocked dress survive a reload: the data folder is in IndexedDB.
  await tap('BtnLooks');
  await tap('LookSlot0/BtnSave');
  const saved = await until('the look saved', async () => looks(await state()).savedLooks[0]);

  // Typing a code: the field takes the keys (a phone's keyboard opens for the page's field).
  const field = (s) => s.objects.flatMap((o) => o.components).find((c) => c.type === 'ShareCodeField').fields;
  await tap('CodeField');
  await until('the field focused', async () => field(await state()).focused);
  await page.keyboard.type('2abc-dxp');
  await page.keyboard.press('Backspace');
  await frames(5);
  const typed = field(await state()).value;
  check(/^2ABC-?DX$/.test(typed), 'the typed code, a letter rubbed out: ' + typed);
  await page.screenshot({ path: path.join(shots, 'typing.png') });
  await page.keyboard.press('Escape');
  await until('the field let go', async () => !field(await state()).focused, 5);
  await frames(5); // the store's copy out starts at the frame's end
  await page.waitForTimeout(500);
  await page.reload();
  await fullFrame();
  const reloaded = await state();
  check(looks(reloaded).savedLooks[0] === saved, 'the saved look after a reload: ' + looks(reloaded).savedLooks[0] + ', was ' + saved);
  check(reloaded.settings.LockIcon3Group0number_doll0 === 1, 'the dress stays unlocked after a reload');

  // Offline, the page comes from its service worker's copy and plays.
  await until('the offline copy', () => page.evaluate(() => navigator.serviceWorker.controller !== null), 10);
  await context.setOffline(true);
  await page.reload();
  await fullFrame();
  check(looks(await state()).savedLooks[0] === saved, 'offline, the game starts with its saved look');
  await context.setOffline(false);

  // Sideways, the same page fills the screen again.
  await page.setViewportSize({ width: 844, height: 390 });
  await frames(5);
  const wide = await page.evaluate(() => ({ width: dressup.state().screen.width, height: dressup.state().screen.height }));
  check(wide.width === 1688 && wide.height === 780, 'the game sees the sideways screen: ' + JSON.stringify(wide));
  await page.screenshot({ path: path.join(shots, 'landscape.png') });

  // A notch and a home bar (env(safe-area-inset-*), as a phone's browser gives them) reach
  // the game's safe area; the page's pixels count from the bottom left.
  await page.setViewportSize({ width: 390, height: 844 });
  await page.addStyleTag({ content: '#insets { padding: 47px 0 34px 0 !important; }' });
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  await frames(5);
  const safe = await page.evaluate(() => dressup.state().screen.safeArea);
  check(JSON.stringify(safe) === JSON.stringify([0, 68, 780, 1688 - 94 - 68]), 'the safe area leaves the notch and the bar free: ' + JSON.stringify(safe));
  await page.waitForTimeout(1000); // the panels move to it
  await page.screenshot({ path: path.join(shots, 'notch.png') });

  // A French browser gets the game in French.
  const french = await browser.newContext({ ...phone, locale: 'fr-FR' });
  const other = await french.newPage();
  await other.goto(root);
  await other.waitForFunction(() => window.dressup && dressup.ready() && dressup.firstFullFrame() > 0, null, { timeout: 30000 });
  const language = await other.evaluate(() => dressup.state().language);
  check(language === 'fr', 'the browser\'s language: ' + language);
  await other.screenshot({ path: path.join(shots, 'french.png') });
  await french.close();

  // ?scene= names a scene packed with the content, and nothing else: a path is refused with
  // a message, and a name that is not packed stops the game naming the file.
  const scenes = await browser.newContext(phone);
  for (const [query, said] of [['?seed=1&scene=dressup', null],
                               ['?scene=..%2F..%2Fscenes%2Fdressup', /takes the name of a packed scene .*not "\.\.\/\.\.\/scenes\/dressup"/],
                               ['?scene=nosuch', /nosuch\.json/]]) {
    const named = await scenes.newPage();
    await named.goto(root + query);
    if (said === null) {
      await named.waitForFunction(() => window.dressup && dressup.ready() && dressup.firstFullFrame() > 0, null, { timeout: 30000 });
      check(named.url().endsWith(query) && (await named.evaluate(() => dressup.state().objects.length)) > 100, 'the named shipped scene plays');
    } else {
      await named.waitForFunction(() => /stopped/.test(document.getElementById('status').textContent), null, { timeout: 30000 });
      const text = await named.evaluate(() => document.getElementById('status').textContent);
      check(said.test(text), query + ': ' + text);
    }
    await named.close();
  }
  await scenes.close();

  const errors = logged.filter((l) => /page error|\[error\]/.test(l));
  check(errors.length === 0, 'nothing went wrong on the page: ' + errors.join(' | '));
  console.log(`e2e: passed ${checks} checks in ${((Date.now() - started) / 1000).toFixed(1)} s; pictures in ${shots}`);
} catch (e) {
  status = 1;
  await page.screenshot({ path: path.join(shots, 'failed.png') }).catch(() => {});
  console.log('e2e: the page said:\n  ' + logged.slice(-40).join('\n  '));
  console.log(`e2e: FAILED after ${checks} checks: ${e instanceof Failed ? e.message : e.stack}; the page as it was: ${path.join(shots, 'failed.png')}`);
} finally {
  await browser.close();
  server.kill();
}
process.exit(status);
