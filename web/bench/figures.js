// Figures of the web page (not tests): page load to the opening notice,
// key-to-screen in the browser, and what a first visit downloads. The page
// is served on 127.0.0.1 as in the browser tests (web/test/harness.js).
//
//   make bench-web           (or, with the page built:)
//   NODE_PATH=build/web-npm/node_modules JDESK_WEB_SITE=build/web node web/bench/figures.js [LOADS] [KEYS]
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const h = require('../test/harness.js');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${median(values).toFixed(1)} ms, min ${sorted[0].toFixed(1)}, p90 ${at(0.9).toFixed(1)}, max ${sorted[sorted.length - 1].toFixed(1)} (n=${values.length})`;
}

// Milliseconds from the start of navigation until a frame shows the notice.
async function loadToNotice(browser, server) {
  const context = await browser.newContext({serviceWorkers: 'block'});
  const page = await context.newPage();
  const origin = `http://127.0.0.1:${server.address().port}/`;
  const requested = [];
  page.on('requestfinished', (request) => requested.push(request.url()));
  await page.goto(origin);
  const ms = await page.evaluate(() => new Promise((done) => {
    const look = () => {
      const term = window.jdesk && jdesk.term;
      const line = term && term.buffer.active.getLine(8);
      if (line && line.translateToString().includes('JUMPERDESK')) done(performance.now());
      else requestAnimationFrame(look);
    };
    look();
  }));
  await context.close();
  return {ms, requested};
}

// Milliseconds from each key's event to the frame that shows its screen:
// Down and Up in turn, moving the main menu's bar.
async function keyToScreen(browser, server, keys) {
  const {context, page} = await h.openPage(browser, server, {serviceWorkers: 'block'});
  await h.settle(page);
  await h.press(page, ['Space']);
  await page.evaluate(() => {
    window.figures = {key: null, rendered: null};
    document.addEventListener('keydown', (event) => { figures.key = event.timeStamp; figures.rendered = null; }, true);
    jdesk.term.onRender(() => { figures.rendered = performance.now(); });
  });
  const times = [];
  for (let i = 0; i < keys; i++) {
    await page.keyboard.press(i % 2 ? 'ArrowUp' : 'ArrowDown');
    await h.settle(page);
    await h.drawn(page);
    times.push(await page.evaluate(() => figures.rendered - figures.key));
  }
  await context.close();
  return times;
}

h.runScript(async (browser, server) => {
  const loads = Number(process.argv[2] || 10), keys = Number(process.argv[3] || 100);
  const loadTimes = [];
  let requested = [];
  for (let i = 0; i < loads; i++) {
    const load = await loadToNotice(browser, server);
    loadTimes.push(load.ms);
    requested = load.requested;
  }
  console.log(`page load to the notice: ${spread(loadTimes)}`);
  console.log(`key to screen (main menu, Down/Up): ${spread(await keyToScreen(browser, server, keys))}`);

  const origin = `http://127.0.0.1:${server.address().port}/`;
  let raw = 0, gzipped = 0;
  console.log('downloaded on a first visit (bytes, and gzip -9 as a compressing host sends them):');
  for (const url of requested) {
    const name = url.slice(origin.length) || 'index.html';
    const body = fs.readFileSync(path.join(process.env.JDESK_WEB_SITE, name));
    const packed = zlib.gzipSync(body, {level: 9}).length;
    raw += body.length;
    gzipped += packed;
    console.log(`  ${name.padEnd(24)} ${String(body.length).padStart(8)} ${String(packed).padStart(8)}`);
  }
  console.log(`  ${'total'.padEnd(24)} ${String(raw).padStart(8)} ${String(gzipped).padStart(8)}`);
});
