// The page's side of the browser host (web_host.cpp): the canvas, the waits that give the
// browser its turn, Web Audio and the page's storage. Linked into the game's JavaScript.
mergeInto(LibraryManager.library, {
  $TQHOST: {
    ctx: null,
    pixels: 0,
    width: 640,
    wake: null, // ends the current wait early when an event comes (a settled key wait)
    audio: null,
    node: null,
    channel: null, // a message channel: a wait of no time without the timers' clamping
  },

  web_page_init__deps: ['$TQHOST'],
  web_page_init: function (pixels, width, height) {
    TQHOST.pixels = pixels;
    TQHOST.width = width;
    Module.canvas.width = width;
    Module.canvas.height = height;
    TQHOST.ctx = Module.canvas.getContext('2d', { alpha: false });
    // The page calls this after handing the game an event.
    Module.tqWake = function () {
      if (TQHOST.wake) TQHOST.wake();
    };
  },

  web_wait__deps: ['$TQHOST'],
  web_wait: function (ms, wakeOnEvent) {
    return Asyncify.handleSleep(function (wakeUp) {
      var done = false;
      var timeout = 0;
      function wake() {
        if (done) return;
        done = true;
        if (timeout) clearTimeout(timeout);
        TQHOST.wake = null;
        wakeUp();
      }
      if (ms <= 0) {
        if (!TQHOST.channel) {
          TQHOST.channel = new MessageChannel();
          TQHOST.channel.port1.onmessage = function () {
            var w = TQHOST.channelWake;
            TQHOST.channelWake = null;
            if (w) w();
          };
        }
        TQHOST.channelWake = wake;
        TQHOST.channel.port2.postMessage(0);
        return;
      }
      timeout = setTimeout(wake, ms);
      if (wakeOnEvent) TQHOST.wake = wake;
    });
  },

  web_present__deps: ['$TQHOST'],
  web_present: function (top, bottom) {
    var w = TQHOST.width;
    var rows = bottom - top;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, TQHOST.pixels + top * w * 4, rows * w * 4);
    TQHOST.ctx.putImageData(new ImageData(bytes, w, rows), 0, top);
  },

  // The device is made at the player's first key or click (Module.tqStartSound): browsers
  // start sound only then, and making it costs the page a moment it should not spend on its
  // way to the first picture. Until then the play position stands, as with a device that is
  // still coming.
  web_audio_open__deps: ['$TQHOST'],
  web_audio_open: function (rate, samples) {
    var AudioContextOf = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextOf) {
      if (Module.tqAudioState) Module.tqAudioState('none', 'this browser has no Web Audio');
      return 0;
    }
    TQHOST.wanted = { rate: rate, samples: samples };
    Module.tqStartSound = function () {
      if (TQHOST.audio || !TQHOST.wanted) return;
      var want = TQHOST.wanted;
      try {
        TQHOST.audio = new AudioContextOf({ sampleRate: want.rate, latencyHint: want.samples / want.rate });
        // The script processor's buffer: the device's share of the latency budget (a power
        // of two from 256 on, as the browser takes them).
        var size = 256;
        while (size < want.samples && size < 16384) size *= 2;
        var node = TQHOST.audio.createScriptProcessor(size, 0, 1);
        node.onaudioprocess = function (e) {
          var out = e.outputBuffer.getChannelData(0);
          var at = _web_audio_fill(out.length) >> 1;
          for (var i = 0; i < out.length; i++) out[i] = HEAP16[at + i] / 32768;
        };
        node.connect(TQHOST.audio.destination);
        TQHOST.node = node;
        TQHOST.audio.resume();
      } catch (e) {
        // Sound failing only silences the game.
        TQHOST.audio = null;
        TQHOST.wanted = null;
        if (Module.tqAudioState) Module.tqAudioState('failed', String(e));
        return;
      }
      if (Module.tqAudioState) Module.tqAudioState('open', '', TQHOST.audio);
    };
    if (Module.tqAudioState) Module.tqAudioState('waiting', '');
    return 1;
  },

  web_audio_close__deps: ['$TQHOST'],
  web_audio_close: function () {
    TQHOST.wanted = null;
    if (TQHOST.node) {
      TQHOST.node.onaudioprocess = null;
      TQHOST.node.disconnect();
      TQHOST.node = null;
    }
    if (TQHOST.audio) {
      TQHOST.audio.close();
      TQHOST.audio = null;
    }
    if (Module.tqAudioState) Module.tqAudioState('closed', '');
  },

  // A file the game wrote in full (tq.cfg): the page keeps it in its storage.
  web_file_written: function (path) {
    var name = UTF8ToString(path);
    if (Module.tqFileWritten) Module.tqFileWritten(name, FS.readFile(name));
  },

  web_full_speed: function () {
    return Module.tqFullSpeed ? 1 : 0;
  },
});
