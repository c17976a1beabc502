// What the browser tests and the figures share: the built page served on
// 127.0.0.1 with every other address cut off, Debian's chromium driven by
// playwright-core, the page's cells as xterm.js holds them, and the native
// program's page for the same keys (tools/screenshot, web/test/page_cells).
//
// JDESK_WEB_SITE is the built page (make web), JDESK_NATIVE_BUILD the
// native build directory with screenshot, page_cells and the data files;
// CHROMIUM names the browser when it is not `chromium` on PATH.
'use strict';

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {chromium} = require('playwright-core');

const SITE = process.env.JDESK_WEB_SITE;
const NATIVE = process.env.JDESK_NATIVE_BUILD;

// Chromium's own calls home would go nowhere on a closed network; names
// other than this machine's do not resolve at all.
const CHROMIUM_FLAGS = [
  '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1',
];

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium), or set CHROMIUM');
}

async function startServer() {
  if (!SITE || !fs.existsSync(path.join(SITE, 'index.html'))) throw new Error('JDESK_WEB_SITE must name a built page (make web)');
  const {serve} = await import(path.join(__dirname, '..', 'serve.mjs'));
  return serve(SITE, 0);
}

async function launch() {
  return chromium.launch({executablePath: findChromium(), args: CHROMIUM_FLAGS});
}

// A fresh browser context on the page, with every request that is not for
// the page's own server refused and recorded in `outside`.
async function openPage(browser, server, options = {}) {
  const origin = `http://127.0.0.1:${server.address().port}`;
  const context = await browser.newContext({acceptDownloads: true, viewport: {width: 1280, height: 860}, ...options});
  const outside = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(origin + '/')) return route.continue();
    outside.push(url);
    return route.abort();
  });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(origin + '/');
  await page.waitForFunction(() => window.jdesk && jdesk.state.phase === 'running');
  return {context, page, outside, problems, origin};
}

// Waits until the program waits for input alone and xterm.js has taken
// everything it wrote: the screen the program is showing.
async function settle(page) {
  await page.waitForFunction(() => jdesk.state.waiting === -1 && jdesk.state.writesPending === 0);
}

// tools/screenshot's key names, as the browser names the keys.
const BROWSER_KEYS = {
  Esc: 'Escape', Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', PgUp: 'PageUp',
  PgDn: 'PageDown', Enter: 'Enter', Space: 'Space', Tab: 'Tab', Backspace: 'Backspace', Home: 'Home', End: 'End',
  Insert: 'Insert', Delete: 'Delete', F1: 'F1',
};

// Types keys named as tools/screenshot names them (any other word is typed
// as it stands), waiting after each for the screen it leads to.
async function press(page, keys) {
  for (const key of keys) {
    for (const one of BROWSER_KEYS[key] ? [BROWSER_KEYS[key]] : Array.from(key)) {
      await page.keyboard.press(one);
      await settle(page);
    }
  }
}

// Every cell xterm.js holds: [text, foreground, background, blink], the
// colours as 0xRRGGBB, or "default"/"palette N" when a cell has no RGB colour.
async function shownCells(page) {
  return page.evaluate(() => {
    const buffer = jdesk.term.buffer.active;
    const colour = (rgb, palette, value) => (rgb ? value : palette ? 'palette ' + value : 'default');
    const rows = [];
    for (let y = 0; y < 25; y++) {
      const line = buffer.getLine(buffer.viewportY + y);
      const row = [];
      for (let x = 0; x < 80; x++) {
        const cell = line.getCell(x);
        row.push([cell.getChars() || ' ', colour(cell.isFgRGB(), cell.isFgPalette(), cell.getFgColor()),
                  colour(cell.isBgRGB(), cell.isBgPalette(), cell.getBgColor()), cell.isBlink() !== 0]);
      }
      rows.push(row);
    }
    return rows;
  });
}

function scratchDirectory() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'jdesk-web-'));
}

// The native program on the test backend with the same keys: the page it
// then waits on as page_cells gives it and as its 4000 bytes, and the
// directory it ran in (with what it wrote there). `files` are put there first; `env` is added.
function nativeRun(keys, {files = {}, env = {}} = {}) {
  const dir = scratchDirectory();
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
  const run = (program, args) => execFileSync(path.join(NATIVE, program), args,
                                              {cwd: dir, env: {...process.env, ...env}, encoding: 'utf8'});
  const blinking = run('screenshot', ['--data', NATIVE, 'PAGE.BIN', ...keys]).trim();
  const cells = JSON.parse(run('page_cells', ['PAGE.BIN', blinking === 'blinking' ? 'blinking' : 'bright-backgrounds']));
  const page = fs.readFileSync(path.join(dir, 'PAGE.BIN'));
  fs.unlinkSync(path.join(dir, 'PAGE.BIN'));
  return {cells, dir, page};
}

// The cells where the shown page differs from the expected one (a blank's
// foreground is not compared; `skip(row, column)`, 1-based, leaves cells out).
function differences(shown, expected, skip = () => false) {
  const found = [];
  for (let r = 0; r < 25; r++) {
    for (let c = 0; c < 80; c++) {
      if (skip(r + 1, c + 1)) continue;
      const [text, fg, bg, blink] = expected[r][c];
      const [shownText, shownFg, shownBg, shownBlink] = shown[r][c];
      if (text !== shownText || bg !== shownBg || (fg !== -1 && fg !== shownFg) || (fg !== -1 && blink !== shownBlink)) {
        found.push(`row ${r + 1} column ${c + 1}: shown ${JSON.stringify(shown[r][c])}, expected ${JSON.stringify(expected[r][c])}`);
      }
    }
  }
  return found;
}

function rowText(cells, row) {
  return cells[row - 1].map((cell) => cell[0]).join('');
}

// The centre of a cell on the screen, in CSS pixels.
async function cellCentre(page, row, column) {
  const box = await page.locator('.xterm-screen').boundingBox();
  return {x: box.x + (column - 0.5) * box.width / 80, y: box.y + (row - 0.5) * box.height / 25};
}

// Resolves once the page has drawn the frame after the next one: what has
// been written is on the screen.
function drawn(page) {
  return page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(
    () => done(performance.now())))));
}

// Runs body(browser, server) as a script of its own (the figures, the
// README's picture), ending the process with status 1 on an error.
function runScript(body) {
  (async () => {
    const server = await startServer();
    const browser = await launch();
    try {
      await body(browser, server);
    } finally {
      await browser.close();
      server.close();
    }
  })().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}

module.exports = {
  startServer, launch, openPage, settle, press, shownCells, nativeRun, differences, rowText, cellCentre,
  scratchDirectory, drawn, runScript,
};
