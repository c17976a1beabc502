// The page side of the web backend's terminal session (session.cpp), as an
// emscripten JS library. The page gives it a terminal, Module.jdeskTerminal
// = {write(bytes), ended()}, and hands it input with Module.jdeskInput(text):
// each call is one whole key, mouse report or paste, kept apart from the
// next, as xterm.js delivers them. Module.jdeskWaiting(milliseconds), when
// the page sets it, is called whenever the program starts to wait
// (negative: for input alone) and with null when it goes on.
mergeInto(LibraryManager.library, {
  $jdeskSession__deps: ['$callUserCallback'],
  $jdeskSession: {
    input: [],       // pieces of input as UTF-8 bytes, oldest first
    offset: 0,       // bytes of input[0] already read
    wakeUp: null,    // resumes the waiting program
    timer: null,
    repaint: false,
    resume: function() {
      var wakeUp = jdeskSession.wakeUp;
      if (!wakeUp) return;
      jdeskSession.wakeUp = null;
      if (jdeskSession.timer !== null) clearTimeout(jdeskSession.timer);
      jdeskSession.timer = null;
      if (Module['jdeskWaiting']) Module['jdeskWaiting'](null);
      // The program's own end (ExitStatus) stops here, not in the page's
      // event handler that brought the input.
      callUserCallback(wakeUp);
    },
  },
  $jdeskSession__postset:
    'Module["jdeskInput"] = function(text) {' +
    '  var bytes = new TextEncoder().encode(text);' +
    '  if (bytes.length === 0) return;' +
    '  jdeskSession.input.push(bytes);' +
    '  jdeskSession.resume();' +
    '};' +
    'Module["jdeskRepaint"] = function() { jdeskSession.repaint = true; jdeskSession.resume(); };',

  jdesk_web_write__deps: ['$jdeskSession'],
  jdesk_web_write: function(bytes, length) {
    // The terminal parses later: it gets a copy, not a view of the heap.
    Module['jdeskTerminal'].write(HEAPU8.slice(bytes, bytes + length));
  },

  jdesk_web_wait__deps: ['$jdeskSession'],
  jdesk_web_wait: function(milliseconds) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (jdeskSession.input.length > 0 || jdeskSession.repaint) {
        wakeUp();
        return;
      }
      jdeskSession.wakeUp = wakeUp;
      if (milliseconds >= 0) jdeskSession.timer = setTimeout(jdeskSession.resume, milliseconds);
      if (Module['jdeskWaiting']) Module['jdeskWaiting'](milliseconds);
    });
  },

  jdesk_web_input_ready__deps: ['$jdeskSession'],
  jdesk_web_input_ready: function() { return jdeskSession.input.length > 0 ? 1 : 0; },

  jdesk_web_read__deps: ['$jdeskSession'],
  jdesk_web_read: function(buffer, size) {
    if (jdeskSession.input.length === 0 || size <= 0) return 0;
    var piece = jdeskSession.input[0];
    var n = Math.min(size, piece.length - jdeskSession.offset);
    HEAPU8.set(piece.subarray(jdeskSession.offset, jdeskSession.offset + n), buffer);
    jdeskSession.offset += n;
    if (jdeskSession.offset >= piece.length) {
      jdeskSession.input.shift();
      jdeskSession.offset = 0;
    }
    return n;
  },

  jdesk_web_take_repaint__deps: ['$jdeskSession'],
  jdesk_web_take_repaint: function() {
    var wanted = jdeskSession.repaint;
    jdeskSession.repaint = false;
    return wanted ? 1 : 0;
  },

  jdesk_web_end: function() { Module['jdeskTerminal'].ended(); },
});
