// Loads the web list heraldo wrote as a site in the distribution's headless
// Chromium at a phone's size and prints how long the index page and an area
// page take to be usable, and how long a search across the whole board
// takes to show its first hits and to count all of them:
// "index-ms area-ms first-hits-ms all-hits-ms hits".
//
//   node load_site.mjs <index.html> <area.html> <chromium> <profile-dir> <word>
import puppeteer from 'puppeteer-core';
import { pathToFileURL } from 'node:url';

const [index_path, area_path, chromium, profile, word] = process.argv.slice(2);
const browser = await puppeteer.launch({
  executablePath: chromium, headless: true, userDataDir: profile, protocolTimeout: 600000,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
const painted = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  // Usable: loaded, laid out and painted once.
  const open = async (path) => {
    const t0 = performance.now();
    await page.goto(pathToFileURL(path).href, { waitUntil: 'load', timeout: 600000 });
    await painted(page);
    return performance.now() - t0;
  };
  await page.goto('about:blank');
  const area = await open(area_path);
  const index = await open(index_path);
  const t0 = performance.now();
  await page.$eval('#q', (q, t) => { q.focus(); q.value = t; q.dispatchEvent(new Event('input')); }, word);
  await page.waitForFunction(() => document.querySelector('#hits tbody tr') ||
    document.getElementById('n').dataset.done === '1', { timeout: 600000, polling: 'raf' });
  await painted(page);
  const first = performance.now() - t0;
  await page.waitForFunction(() => document.getElementById('n').dataset.done === '1',
    { timeout: 600000, polling: 100 });
  const all = performance.now() - t0;
  const hits = await page.$eval('#n', (n) => n.textContent.split(' ')[0]);
  console.log(`${index.toFixed(0)} ${area.toFixed(0)} ${first.toFixed(0)} ${all.toFixed(0)} ${hits}`);
} finally {
  await browser.close();
}
