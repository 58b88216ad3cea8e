// Makes the page's home-screen icons from the game's art (a hairstyle's icon on the game's
// colours), drawn by the same Chromium the end-to-end test drives.
//   node web/make-icons.mjs   (writes web/icon-192.png, web/icon-512.png, web/icon-maskable-512.png)
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const art = fs.readFileSync(path.join(here, '../content/sprites/hair_buns_pink_icon.svg'), 'utf8');
const url = 'data:image/svg+xml;base64,' + Buffer.from(art).toString('base64');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
const page = await browser.newPage();
for (const [name, size, inner, round] of [['icon-192.png', 192, 0.8, 0.22], ['icon-512.png', 512, 0.8, 0.22], ['icon-maskable-512.png', 512, 0.6, 0]]) {
  await page.setViewportSize({ width: size, height: size });
  await page.setContent(`<body style="margin:0;background:transparent">
    <div style="width:${size}px;height:${size}px;border-radius:${round * size}px;background:radial-gradient(circle at 50% 40%,#fff6fa,#fde4ef 55%,#e9d5ff);
                display:flex;align-items:center;justify-content:center">
      <img src="${url}" style="width:${inner * size}px;height:${inner * size}px;object-fit:contain"></div></body>`);
  await page.waitForFunction(() => document.images[0].complete);
  await page.screenshot({ path: path.join(here, name), omitBackground: true });
}
await browser.close();
