// Loads a web page heraldo wrote in the distribution's headless Chromium and
// prints how long it takes to be usable, and how long the search box takes to
// filter it: "load-ms first-search-ms next-search-ms rows".
//
//   node load_page.mjs <page.html> <chromium> <profile-dir> <word> <word2>
import puppeteer from 'puppeteer-core';
import { pathToFileURL } from 'node:url';

const [page_path, chromium, profile, word, word2] = process.argv.slice(2);
const browser = await puppeteer.launch({
  executablePath: chromium, headless: true, userDataDir: profile,
  protocolTimeout: 600000,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1200, height: 900 });
  const start = performance.now();
  await page.goto(pathToFileURL(page_path).href, { waitUntil: 'load', timeout: 600000 });
  // Usable: loaded, laid out and painted once.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const loaded = performance.now() - start;
  const search = async (text) => {
    const t0 = performance.now();
    await page.$eval('#q', (q, t) => { q.value = t; q.dispatchEvent(new Event('input')); }, text);
    await page.waitForFunction((t) => document.getElementById('n').dataset.q === t,
      { timeout: 600000, polling: 'raf' }, text);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    return performance.now() - t0;
  };
  const first = await search(word);
  const next = await search(word2);
  const rows = await page.evaluate(() => document.querySelectorAll('main tbody tr').length);
  console.log(`${loaded.toFixed(0)} ${first.toFixed(0)} ${next.toFixed(0)} ${rows}`);
} finally {
  await browser.close();
}
