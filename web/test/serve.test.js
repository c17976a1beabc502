// The static server of `make serve-web` and the browser tests: a request's
// path never names a file outside the page's directory.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const {test} = require('node:test');

test('a request names a file inside the page\'s directory, or none', async () => {
  const {fileFor} = await import(path.join(__dirname, '..', 'serve.mjs'));
  const root = path.resolve('/srv/jdesk');
  const cases = [
    ['/', path.join(root, 'index.html')],
    ['/jdesk.wasm?v=2', path.join(root, 'jdesk.wasm')],
    ['/xterm/xterm.js', path.join(root, 'xterm', 'xterm.js')],
    ['/xterm/', path.join(root, 'xterm', 'index.html')],
    ['/../etc/passwd', null],
    ['/%2e%2e/etc/passwd', null],
    ['/xterm/..%2f..%2fetc%2fpasswd', null],
    ['/..', null],
    ['/a%00b', null],
    ['/%E0%A4%A', null],  // not UTF-8
  ];
  for (const [url, expected] of cases) assert.equal(fileFor(root, url), expected, url);
});
