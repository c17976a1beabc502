// jdesk's web page: the browser terminal the program draws into, its files,
// and the page's controls around them. The program is jdesk.js and
// jdesk.wasm, the same C++ program as in a terminal, on the web backend
// (platform/web): it presents its page into this xterm.js and reads the
// bytes xterm.js sends, keys and mouse reports, through its key decoder.
'use strict';

(function () {
  const HOME = '/home/jdesk';        // the current directory: user screens and exports
  const SPOOL = '/var/spool/jdesk';  // what LPT1 and LPT2 have printed (platform/web/pre.js)
  const PORTS = ['LPT1', 'LPT2'];
  const FONT = '"jdesk PC", "Px437 IBM VGA 8x16", "Perfect DOS VGA 437", "DejaVu Sans Mono", monospace';
  const LARGEST_SCREEN_FILE = 1 << 20;  // a screen image is 4000 or 4007 bytes
  // The characters a DOS file name may have besides letters and digits.
  const NAME_CHARACTERS = /[^A-Za-z0-9_~!@$&(){}\-#'`]/g;

  const screenBox = document.getElementById('screen');
  const statusLine = document.getElementById('status');
  const endedBox = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');
  const filesBox = document.getElementById('files');
  const fileList = document.getElementById('file-list');

  // What the tests and the figures read (web/test, web/bench).
  const state = {
    phase: 'loading',    // loading, running, ended, failed
    exitStatus: null,
    waiting: null,       // the program's wait in ms, -1 for input alone; null while it runs
    resumes: 0,          // times the program went on after a wait
    writesPending: 0,    // output xterm.js has not parsed yet
    files: new Map(),    // the current directory as last seen: name -> "mtime size"
    printed: {LPT1: 0, LPT2: 0},  // bytes of each printout offered
  };

  function setStatus(text) {
    statusLine.textContent = text;
  }

  // ---- The terminal ------------------------------------------------------------

  const term = new Terminal({
    cols: 80,
    rows: 25,
    scrollback: 0,
    fontFamily: FONT,
    fontSize: 16,
    lineHeight: 1,
    letterSpacing: 0,
    cursorBlink: false,
    cursorStyle: 'underline',
    macOptionIsMeta: true,  // Alt+letter on a Mac's keyboard
    theme: {background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa'},
  });

  // The width of a cell for each pixel of font size, in the font in use.
  function cellWidthRatio() {
    const probe = document.createElement('span');
    probe.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;line-height:1;font-size:100px';
    probe.style.fontFamily = FONT;
    probe.textContent = 'M'.repeat(40);
    document.body.appendChild(probe);
    const ratio = probe.getBoundingClientRect().width / 40 / 100;
    probe.remove();
    return ratio > 0 ? ratio : 0.6;
  }

  // The largest whole font size at which 80x25 cells fit the window.
  function fit() {
    const box = screenBox.getBoundingClientRect();
    const size = Math.max(6, Math.floor(Math.min(box.width / (80 * cellWidthRatio()), box.height / 25)));
    if (term.options.fontSize !== size) term.options.fontSize = size;
  }

  let audio = null;
  // The PC speaker's beep.
  function beep() {
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.frequency.value = 800;
      volume.gain.value = 0.08;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.12);
    } catch (e) {
      // No sound in this browser: a beep is only a hint.
    }
  }

  function send(bytes) {
    if (state.phase === 'running' && Module.jdeskInput) Module.jdeskInput(bytes);
  }

  // ---- Files -------------------------------------------------------------------

  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function readFile(path) {
    return Module.FS.readFile(path, {encoding: 'binary'});
  }

  function stamp(path) {
    const st = Module.FS.stat(path);
    return Module.FS.isFile(st.mode) ? st.mtime.getTime() + ' ' + st.size : null;
  }

  function listEntry(id) {
    let item = document.getElementById(id);
    if (!item) {
      item = document.createElement('li');
      item.id = id;
      fileList.appendChild(item);
      filesBox.hidden = false;
    }
    item.textContent = '';
    return item;
  }

  function addButton(item, text, action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = text;
    button.addEventListener('click', () => {
      action();
      term.focus();
    });
    item.appendChild(button);
  }

  // An export the program has just written: downloaded at once, and kept in
  // the list for another download.
  function offerExport(name) {
    const path = HOME + '/' + name;
    const bytes = readFile(path);
    const item = listEntry('export-' + name);
    item.append('Export ' + name + ' (' + bytes.length + ' bytes)');
    addButton(item, 'Download', () => download(name, readFile(path)));
    download(name, bytes);
    setStatus('Exported ' + name);
  }

  let glyphs = null;
  // A printout as the page shows text: CP437 glyphs, CR LF and a lone CR as
  // line ends, a form feed as a new page.
  function printoutPages(bytes) {
    if (!glyphs) {
      glyphs = [];
      for (let code = 0; code < 256; code++) glyphs.push(Module.UTF8ToString(Module._jdesk_web_glyph(code)));
    }
    const pages = [''];
    for (let i = 0; i < bytes.length; i++) {
      const b = bytes[i];
      if (b === 12) pages.push('');
      else if (b === 10) pages[pages.length - 1] += '\n';
      else if (b === 13) {
        if (bytes[i + 1] !== 10 && !pages[pages.length - 1].endsWith('\n')) pages[pages.length - 1] += '\n';
      } else if (b >= 32) pages[pages.length - 1] += glyphs[b];
    }
    return pages.filter((page, i) => i === 0 || page.trim() !== '');
  }

  function printPrintout(port, bytes) {
    const frame = document.createElement('iframe');
    frame.style.cssText = 'position:absolute;width:0;height:0;border:0';
    document.body.appendChild(frame);
    const doc = frame.contentDocument;
    doc.title = port;
    const style = doc.createElement('style');
    style.textContent = '@font-face{font-family:"jdesk PC";src:url("' + new URL('fonts/Px_IBM_VGA8.ttf', location.href) +
      '")} pre{font:10pt/1.2 ' + FONT + ';margin:0;break-after:page}';
    doc.head.appendChild(style);
    for (const page of printoutPages(bytes)) {
      const pre = doc.createElement('pre');
      pre.textContent = page;
      doc.body.appendChild(pre);
    }
    doc.fonts.ready.then(() => {
      frame.contentWindow.print();
      setTimeout(() => frame.remove(), 1000);
    });
  }

  // What a port has printed: offered as a text file (the printer's bytes)
  // or for the browser's print.
  function offerPrintout(port) {
    const path = SPOOL + '/' + port;
    const bytes = readFile(path);
    state.printed[port] = bytes.length;
    const item = listEntry('printout-' + port);
    if (bytes.length === 0) {
      item.remove();
      filesBox.hidden = fileList.children.length === 0;
      return;
    }
    item.append(port + ' printout (' + bytes.length + ' bytes)');
    addButton(item, 'Download', () => download(port + '.TXT', readFile(path)));
    addButton(item, 'Print', () => printPrintout(port, readFile(path)));
    addButton(item, 'Clear', () => {
      Module.FS.writeFile(path, new Uint8Array(0));
      offerPrintout(port);
    });
    setStatus('Printed to ' + port);
  }

  // Called whenever the program waits: what it wrote since is offered.
  function lookForOutput() {
    const FS = Module.FS;
    for (const name of FS.readdir(HOME)) {
      if (name.startsWith('.')) continue;  // ".", "..", a new export being written
      const now = stamp(HOME + '/' + name);
      if (now === null || state.files.get(name) === now) continue;
      state.files.set(name, now);
      offerExport(name);
    }
    for (const port of PORTS) {
      const path = SPOOL + '/' + port;
      const st = FS.analyzePath(path).exists ? FS.stat(path) : null;
      if (st && st.size !== state.printed[port]) offerPrintout(port);
    }
  }

  // A screen image's name as it would be on a DOS disk: at most 8
  // characters and the extension, in capitals. "" for any other file.
  function screenFileName(name) {
    const match = /^(.*)\.(bin|bsv)$/i.exec(name.replace(/^.*[\\/]/, ''));
    if (!match || match[1] === '') return '';
    return match[1].replace(NAME_CHARACTERS, '_').slice(0, 8).toUpperCase() + '.' + match[2].toUpperCase();
  }

  async function addScreenFiles(files) {
    if (state.phase !== 'running') return;
    const added = [], refused = [];
    for (const file of files) {
      const name = screenFileName(file.name);
      if (name === '' || file.size > LARGEST_SCREEN_FILE) {
        refused.push(file.name);
        continue;
      }
      const path = HOME + '/' + name;
      Module.FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
      state.files.set(name, stamp(path));  // the user's own file: not an export
      added.push(name);
    }
    const said = [];
    if (added.length) said.push('Added ' + added.join(', ') + ': main menu, Display user added files');
    if (refused.length) said.push('Not added (only .BIN and .BSV screen images): ' + refused.join(', '));
    setStatus(said.join('. '));
    term.focus();
  }

  // ---- The program -------------------------------------------------------------

  function ended(text) {
    endedText.textContent = text;
    endedBox.hidden = false;
    setStatus(text);
  }

  window.Module = {
    jdeskHome: HOME,
    jdeskSpool: SPOOL,
    jdeskTerminal: {
      write(bytes) {
        state.writesPending++;
        term.write(bytes, () => state.writesPending--);
      },
      ended() {
        lookForOutput();  // what the program wrote just before it ended
        state.phase = 'ended';
      },
    },
    jdeskWaiting(milliseconds) {
      state.waiting = milliseconds;
      if (milliseconds === null) state.resumes++;
      else if (state.phase === 'running') lookForOutput();
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized() {
      state.phase = 'running';
      setStatus('');
      term.focus();
    },
    onExit(status) {
      state.phase = 'ended';
      state.exitStatus = status;
      ended(status === 0 ? 'jdesk has ended.' : 'jdesk has ended (status ' + status + ').');
    },
    onAbort(what) {
      state.phase = 'failed';
      ended('jdesk stopped after an internal error: ' + what);
    },
  };

  window.jdesk = {term, state};

  async function start() {
    await document.fonts.load('16px "jdesk PC"').catch(() => []);
    term.open(document.getElementById('terminal'));
    fit();
    window.addEventListener('resize', fit);
    term.onData(send);
    term.onBell(beep);

    for (const button of document.querySelectorAll('#keys button')) {
      button.addEventListener('click', () => {
        send(button.dataset.keys);
        term.focus();
      });
    }
    document.getElementById('restart').addEventListener('click', () => location.reload());
    const chooser = document.getElementById('add-files');
    chooser.addEventListener('change', () => {
      addScreenFiles(Array.from(chooser.files));
      chooser.value = '';
    });
    screenBox.addEventListener('dragover', (event) => {
      event.preventDefault();
      screenBox.classList.add('dropping');
    });
    screenBox.addEventListener('dragleave', () => screenBox.classList.remove('dropping'));
    screenBox.addEventListener('drop', (event) => {
      event.preventDefault();
      screenBox.classList.remove('dropping');
      addScreenFiles(Array.from(event.dataTransfer.files));
    });

    const program = document.createElement('script');
    program.src = 'jdesk.js';
    program.onerror = () => ended('jdesk could not be loaded.');
    document.body.appendChild(program);

    // Once loaded, the page opens without a network (service-worker.js).
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('service-worker.js').catch((e) => console.warn('no offline copy:', e));
    }
  }

  start();
})();
