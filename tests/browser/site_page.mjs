// Opens the web list heraldo wrote as a site (HtmlAreaPages, WebBaseUrl)
// for the sample board in the distribution's headless Chromium, at a
// phone's size and at a desktop's: the index page, each area page, a search
// across the areas with its count, the hits' links, and both pages with
// scripts off. What to expect is taken from the JSON list of the same run.
//
//   node site_page.mjs <index.html> <list.json> <chromium> <profile-dir>
//                      [index.png area.png]
import puppeteer from 'puppeteer-core';
import { readFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { pathToFileURL } from 'node:url';

const [index_path, json_path, chromium, profile, index_shot, area_shot] = process.argv.slice(2);
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}
function same(actual, expected, what) {
  const a = JSON.stringify(actual), e = JSON.stringify(expected);
  check(a === e, a === e ? what : `${what}: got ${a}, expected ${e}`);
}

const list = JSON.parse(readFileSync(json_path, 'utf8'));
const files = list.areas.flatMap((a) => a.files.map((f) => ({ ...f, area: a.number })));
const site = pathToFileURL(dirname(index_path)).href + '/';
const index_url = pathToFileURL(index_path).href;

const browser = await puppeteer.launch({
  executablePath: chromium, headless: true, userDataDir: profile,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
// A whole page: sections off the screen are drawn too (the page lets the
// browser skip them while they are out of sight).
async function shoot(page, path) {
  await page.addStyleTag({ content: 'main section{content-visibility:visible!important}' });
  await page.screenshot({ path, fullPage: true });
}
const sizes = [
  { name: 'phone', width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
  { name: 'desktop', width: 1280, height: 900 },
];
try {
  for (const size of sizes) {
    const at = (what) => `${size.name}: ${what}`;
    const page = await browser.newPage();
    const requests = [], errors = [];
    page.on('request', (r) => requests.push(r.url()));
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.setViewport(size);
    await page.goto(index_url, { waitUntil: 'load' });
    const visible = (sel) => page.$$eval(sel, (es) => es.filter((e) => e.getClientRects().length > 0).length);
    const sideways = () => page.evaluate((w) => [...document.querySelectorAll('body *')]
      .filter((e) => !e.closest('pre') && e.getBoundingClientRect().right > w + 1)
      .map((e) => e.tagName + (e.id ? '#' + e.id : '') + ' ' + e.textContent.slice(0, 20)), size.width);

    // The index: the areas with links to their pages, the new files, no file rows of the areas.
    check(await page.$eval('#s', (e) => !e.hidden), at('index: search box shown'));
    const areaLinks = await page.$$eval('#toc tbody a', (as) => as.map((a) => a.getAttribute('href')));
    same(areaLinks.length, list.areas.length, at('index: one link per area'));
    same(await visible('#toc tbody tr'), list.areas.length, at('index: every area shown'));
    const news = await page.$$eval('#new tbody tr', (rs) => rs.map((r) => r.firstElementChild.textContent.trim()));
    check(news.length > 0 && news.length < files.length, at(`index: ${news.length} new files of ${files.length}`));
    same(await page.$$eval('#new tbody tr', (rs) => rs.every((r) => r.classList.contains('new') &&
      r.querySelector('.nw').textContent === 'new')), true, at('index: new files marked'));
    same(await page.$$('[id^="f"]').then((es) => es.length), 0, at('index: no rows of the area pages'));
    same(await sideways(), [], at('index: nothing sticks out sideways'));
    if (index_shot && size.name === 'desktop') await shoot(page, index_shot);

    // A search across the areas, its count when every part is in.
    const search = async (text) => {
      await page.click('#q', { clickCount: 3 });
      await page.keyboard.press('Backspace');
      if (text) await page.type('#q', text);
      await page.waitForFunction((t) => { const n = document.getElementById('n');
        return n.dataset.q === t && n.dataset.done === '1'; }, { timeout: 10000 }, text);
      return page.evaluate(() => ({
        rows: [...document.querySelectorAll('#hits tbody tr')].filter((r) => r.getClientRects().length > 0)
          .map((r) => r.querySelector('a').textContent),
        links: [...document.querySelectorAll('#hits tbody a')].map((a) => a.getAttribute('href')),
        count: document.getElementById('n').textContent,
        shown: document.getElementById('hits').getClientRects().length > 0,
      }));
    };
    const matching = (word) => files.filter((f) =>
      (f.file + '\n' + f.description.join(' ')).toLowerCase().includes(word));
    let s = await search('zip');
    const zips = matching('zip');
    check(new Set(zips.map((f) => f.area)).size > 1, at('zip: the hits are in several areas'));
    same(s.rows, zips.map((f) => f.file), at('zip: the hits, in list order, under their names on disk'));
    same(s.count, `${zips.length} of ${files.length} files match`, at('zip: count'));
    s = await search('ARCHIVER');
    same(s.rows, matching('archiver').map((f) => f.file), at('ARCHIVER: case ignored, descriptions searched'));
    s = await search('no such file');
    same([s.rows, s.count], [[], `0 of ${files.length} files match`], at('no match: no rows, count'));
    s = await search('');
    same([s.shown, s.count], [false, `${files.length} files`], at('cleared: no hits shown, all counted'));

    // A hit leads to the file's row on its area's page.
    s = await search('doom');
    same(s.rows.length, 1, at('doom: one hit'));
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#hits tbody a')]);
    const hash = await page.evaluate(() => location.hash.slice(1));
    check(hash !== '' && await page.$(`[id="${hash}"]`) !== null, at(`doom: the hit's link finds row #${hash}`));

    // Each area page: its files, linked to the files under their names on disk, new ones marked.
    for (const area of list.areas) {
      const href = areaLinks[list.areas.indexOf(area)];
      await page.goto(site + href, { waitUntil: 'load' });
      const rows = await page.$$eval('main tbody tr', (rs) => rs.map((r) => ({
        id: r.id, name: r.firstElementChild.textContent.trim(), link: r.querySelector('a')?.href,
        isNew: r.classList.contains('new') })));
      same(rows.map((r) => r.name), area.files.map((f) => f.file), at(`${href}: the area's files`));
      same(rows.map((r) => r.link), area.files.map((f) => f.url), at(`${href}: download links`));
      check(rows.every((r) => r.id.startsWith(`f${area.number}-`)), at(`${href}: row ids`));
      same(rows.filter((r) => r.isNew).map((r) => r.name).every((n) => news.includes(n)), true,
        at(`${href}: its new files are those of the index`));
      same(await sideways(), [], at(`${href}: nothing sticks out sideways`));
      if (area_shot && size.name === 'desktop' && area === list.areas[0])
        await shoot(page, area_shot);
    }
    same(errors, [], at('no script errors'));
    same(requests.filter((u) => !u.startsWith(site)), [], at('nothing requested from outside the site'));
    await page.close();

    // Scripts off: the index and an area page are the whole list.
    const plain = await browser.newPage();
    await plain.setJavaScriptEnabled(false);
    await plain.setViewport(size);
    await plain.goto(index_url, { waitUntil: 'load' });
    check(await plain.$eval('#s', (e) => e.getClientRects().length === 0), at('scripts off: no search box'));
    same(await plain.$$eval('#toc tbody tr', (rs) => rs.filter((r) => r.getClientRects().length > 0).length),
      list.areas.length, at('scripts off: every area'));
    await plain.goto(site + areaLinks[0], { waitUntil: 'load' });
    same(await plain.$$eval('main tbody tr', (rs) => rs.filter((r) => r.getClientRects().length > 0).length),
      list.areas[0].files.length, at('scripts off: every row of an area page'));
    await plain.close();
  }
} finally {
  await browser.close();
}
if (failures) {
  console.log(`${failures} check(s) failed`);
  process.exit(1);
}
console.log('all site checks passed');
