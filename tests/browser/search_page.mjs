// Opens the web page heraldo wrote for the sample board in the distribution's
// headless Chromium, types into the search box and checks the rows shown,
// the areas shown and the count; then the page with scripts off, on a
// phone's width, and in print.
//
//   node search_page.mjs <page.html> <page-without-counters.html> <chromium>
//                        <profile-dir> [screenshot.png]
import puppeteer from 'puppeteer-core';
import { pathToFileURL } from 'node:url';

const [page_path, plain_page_path, chromium, profile, screenshot] = process.argv.slice(2);
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}
function same(actual, expected, what) {
  const a = JSON.stringify(actual), e = JSON.stringify(expected);
  check(a === e, a === e ? what : `${what}: got ${a}, expected ${e}`);
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const url = pathToFileURL(page_path).href;
  const page = await browser.newPage();
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.setViewport({ width: 1200, height: 900 });
  await page.goto(url, { waitUntil: 'load' });

  // What the caller sees: names of visible rows, tags of visible areas, the count.
  const state = () => page.evaluate(() => {
    const visible = (e) => e.getClientRects().length > 0;
    return {
      rows: [...document.querySelectorAll('main tbody tr')].filter(visible)
        .map((r) => r.firstElementChild.textContent.trim()),
      areas: [...document.querySelectorAll('main section')].filter(visible)
        .map((s) => s.querySelector('p').textContent.split(' ')[0]),
      contents: [...document.querySelectorAll('#toc tbody tr')].filter(visible).length,
      count: document.getElementById('n').textContent,
    };
  });
  const search = async (text) => {
    await page.click('#q', { clickCount: 3 });
    await page.keyboard.press('Backspace');
    if (text) await page.type('#q', text);
    // The filter runs once typing rests; the count then names its search.
    await page.waitForFunction((t) => document.getElementById('n').dataset.q === t,
      { timeout: 10000 }, text);
    return state();
  };

  const all = ['4DOS602.ZIP', 'LIST92.ZIP', 'PKZ204G.EXE', 'README.1ST',
               'QEDIT30.ZIP', 'TELIX322.ZIP', 'DOOM19S.ZIP', 'TETRIS.ZIP'];
  const start = await state();
  check(await page.$eval('#s', (e) => !e.hidden), 'search box shown with scripts on');
  same(start.rows, all, 'all rows at the start, in list order');
  same(start.count, '8 files', 'count at the start');

  let s = await search('ARCHIVER');
  same(s.rows, ['PKZ204G.EXE'], 'ARCHIVER: rows (case ignored, description searched)');
  same(s.areas, ['UTILS'], 'ARCHIVER: only the area with a match is shown');
  same(s.contents, 1, 'ARCHIVER: contents show only that area');
  same(s.count, '1 of 8 files match', 'ARCHIVER: count');

  s = await search('zip');
  same(s.rows, ['4DOS602.ZIP', 'LIST92.ZIP', 'PKZ204G.EXE', 'QEDIT30.ZIP', 'TELIX322.ZIP',
                'DOOM19S.ZIP', 'TETRIS.ZIP'], 'zip: rows by name or description');
  same(s.count, '7 of 8 files match', 'zip: count');

  s = await search('batch language');
  same(s.rows, ['4DOS602.ZIP'], 'two words, one in a continuation line');

  s = await search('doom');
  same(s.areas, ['GAMES'], 'doom: only GAMES shown');
  same(s.rows, ['DOOM19S.ZIP'], 'doom: rows');

  s = await search('1995-03-07');
  same(s.rows, [], 'a date is not searched, only names and descriptions');

  s = await search('no such file');
  same(s.rows, [], 'no match: no rows');
  same(s.areas, [], 'no match: no areas');
  same(s.count, '0 of 8 files match', 'no match: count');

  s = await search('');
  same(s.rows, all, 'cleared: all rows again');
  same(s.areas, ['UTILS', 'DOS', 'GAMES'], 'cleared: all areas again');
  same(s.count, '8 files', 'cleared: count');
  same(errors, [], 'no script errors');
  same(requests.filter((u) => u !== url), [], 'no other resources requested');

  if (screenshot) await page.screenshot({ path: screenshot, fullPage: true });

  // Without the counter column the cells are cut as well.
  await page.goto(pathToFileURL(plain_page_path).href, { waitUntil: 'load' });
  same(await page.$$eval('main thead th', (ths) => ths.length), 3 * 4, 'no counters: four columns');
  s = await search('1995-03-07');
  same(s.rows, [], 'no counters: a date is not searched');
  s = await search('KNEE-DEEP dead');
  same(s.rows, ['DOOM19S.ZIP'], 'no counters: the description is searched');
  same(s.count, '1 of 8 files match', 'no counters: count');

  // Scripts off: the page is simply the whole list.
  const plain = await browser.newPage();
  await plain.setJavaScriptEnabled(false);
  await plain.goto(url, { waitUntil: 'load' });
  check(await plain.$eval('#s', (e) => e.getClientRects().length === 0), 'scripts off: no search box');
  same(await plain.$$eval('main tbody tr', (rs) => rs.filter((r) => r.getClientRects().length > 0).length),
       8, 'scripts off: every row shown');

  // A phone: nothing wider than the screen but the header text in its own scroller.
  await page.setViewport({ width: 360, height: 740, isMobile: true });
  await page.reload({ waitUntil: 'load' });
  same(await page.evaluate(() => [...document.querySelectorAll('body *')]
    .filter((e) => !e.closest('pre') && e.getBoundingClientRect().right > 361)
    .map((e) => e.tagName + (e.id ? '#' + e.id : '') + ' ' + e.textContent.slice(0, 20))),
  [], 'phone: nothing sticks out sideways');

  // Print: no search box, every row.
  await page.emulateMediaType('print');
  check(await page.$eval('#s', (e) => getComputedStyle(e).display === 'none'), 'print: search box left out');
  const pdf = await page.pdf({ format: 'A4' });
  check(pdf.length > 1000, `print: a PDF of ${pdf.length} bytes`);
} finally {
  await browser.close();
}
if (failures) {
  console.log(`${failures} check(s) failed`);
  process.exit(1);
}
console.log('all checks passed');
