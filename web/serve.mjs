// Serves a built page (make web) on 127.0.0.1 for a local look or the
// browser tests: `node web/serve.mjs DIR [PORT]` (PORT 0: any free one; the
// address is printed). Files only, from DIR and below; nothing is listed.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, resolve, sep} from 'node:path';
import {pathToFileURL} from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
};

// The file a request's path names inside root, or null when it names none.
export function fileFor(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  if (path.endsWith('/')) path += 'index.html';
  const file = resolve(root, '.' + path);
  return file.startsWith(resolve(root) + sep) ? file : null;
}

export function serve(root, port = 0) {
  const server = createServer(async (request, response) => {
    const file = fileFor(root, request.url);
    try {
      if (file === null || (request.method !== 'GET' && request.method !== 'HEAD')) throw new Error('refused');
      const info = await stat(file);
      if (!info.isFile()) throw new Error('not a file');
      // Each use asks again, and a file that has not changed is not sent again.
      const modified = new Date(Math.floor(info.mtimeMs / 1000) * 1000);
      const headers = {'Cache-Control': 'no-cache', 'Last-Modified': modified.toUTCString()};
      const since = Date.parse(request.headers['if-modified-since'] || '');
      if (!Number.isNaN(since) && modified.getTime() <= since) {
        response.writeHead(304, headers);
        response.end();
        return;
      }
      const body = await readFile(file);
      response.writeHead(200, {
        ...headers,
        'Content-Type': TYPES[extname(file).toLowerCase()] || 'application/octet-stream',
        'Content-Length': body.length,
      });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, {'Content-Type': 'text/plain; charset=utf-8'});
      response.end('not found\n');
    }
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node web/serve.mjs DIR [PORT]');
    process.exit(2);
  }
  const server = await serve(join(root), Number(port || 8080));
  console.log(`jdesk: http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
