// The page around the game: it fetches the game's data, keeps tq.cfg in the browser's
// storage, starts the game with the options of its address, and hands it the player's keys.
//   ?warp=N        start at scene N (the game's -warp)
//   ?seed=N        fix the random seed (-seed)
//   ?demo=URL      show a demo file (-playdemo); &speed=max shows it as fast as it goes
//   ?audio-buffer=N  samples the sound takes at a time (-audio-buffer)
//   ?nosound       no sound at all (-nosound)
//   ?keylog        every key, character and window event in the page's log (-keylog)
//   ?data=URL      where the game's data is (tq.rhf beside the page when not given)
// A level script dropped on the page starts it at its first scene (-file NAME -warp 1).
'use strict';

(function () {
  const home = '/home/web_user';
  const gameDir = '/game';
  const storeName = 'files';
  const canvas = document.getElementById('screen');
  const messageBox = document.getElementById('message');
  const hint = document.getElementById('hint');
  const params = new URLSearchParams(location.search);

  // What the page shows and knows, for the player and for tests driving the page.
  const tq = {
    phase: 'loading', // loading, running, ended, failed
    message: '',
    lines: [],
    exitStatus: null,
    audio: 'none',
    startedAt: null, // performance.now() when the game started, and when it ended
    endedAt: null,
    steps: () => (Module.calledRun && Module._web_steps ? Module._web_steps() : 0),
    canvasRGB: () => {
      const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const rgb = new Uint8Array((rgba.length / 4) * 3);
      for (let i = 0, j = 0; i < rgba.length; i += 4) {
        rgb[j++] = rgba[i];
        rgb[j++] = rgba[i + 1];
        rgb[j++] = rgba[i + 2];
      }
      return toBase64(rgb);
    },
    readFile: (path) => {
      try {
        return toBase64(Module.FS.readFile(path));
      } catch (e) {
        return null;
      }
    },
  };
  window.tq = tq;

  function show(text, notice) {
    tq.message = text;
    messageBox.textContent = text;
    messageBox.className = notice ? 'notice' : '';
  }

  function fail(text) {
    tq.phase = 'failed';
    show(text);
    hint.textContent = 'The game could not start.';
  }

  // A message left by the page before it started again (a dropped file refused).
  const left = sessionStorage.getItem('tq-message');
  if (left) {
    sessionStorage.removeItem('tq-message');
    show(left);
  }

  // --- the page's storage: files the game writes (tq.cfg), kept across visits -------------
  function openStore() {
    return new Promise((resolve) => {
      if (!window.indexedDB) return resolve(null);
      let request;
      try {
        request = indexedDB.open('tq', 1);
      } catch (e) {
        return resolve(null);
      }
      request.onupgradeneeded = () => request.result.createObjectStore(storeName);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null); // private windows may refuse: nothing is kept
    });
  }

  function storedFiles(db) {
    return new Promise((resolve) => {
      if (!db) return resolve([]);
      const files = [];
      const cursor = db.transaction(storeName).objectStore(storeName).openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return resolve(files);
        files.push([c.key, c.value]);
        c.continue();
      };
      cursor.onerror = () => resolve(files);
    });
  }

  // A file the game wrote goes into the store; until the store says it holds it, a copy
  // waits in localStorage, which is written at once: a page closed or reloaded right after
  // the game saved (the page going away saves the settings) loses nothing, and the next
  // visit puts the copy into the store.
  let store = null;
  const pendingPrefix = 'tq-file:';
  function toBase64(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  function fromBase64(text) {
    const s = atob(text);
    const bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
    return bytes;
  }
  function keep(path, bytes) {
    const key = pendingPrefix + path;
    const copy = toBase64(bytes);
    try {
      localStorage.setItem(key, copy);
    } catch (e) {
      // No room or no localStorage: the store alone.
    }
    if (!store) return;
    try {
      const tx = store.transaction(storeName, 'readwrite');
      tx.objectStore(storeName).put(bytes.slice(), path);
      tx.oncomplete = () => {
        if (localStorage.getItem(key) === copy) localStorage.removeItem(key);
      };
    } catch (e) {
      show('The browser would not keep ' + path + ': ' + e.message, true);
    }
  }
  // The files of the store, with the copies still waiting laid over them.
  function pendingFiles() {
    const files = [];
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      if (!key.startsWith(pendingPrefix)) continue;
      try {
        files.push([key.slice(pendingPrefix.length), fromBase64(localStorage.getItem(key))]);
      } catch (e) {
        localStorage.removeItem(key); // not ours to read
      }
    }
    return files;
  }

  // --- the game's options from the address ----------------------------------------------
  const args = [];
  for (const [name, option] of [['warp', '-warp'], ['seed', '-seed'], ['audio-buffer', '-audio-buffer']]) {
    if (params.has(name)) args.push(option, params.get(name));
  }
  if (params.has('nosound')) args.push('-nosound');
  if (params.has('keylog')) args.push('-keylog');
  const demoUrl = params.get('demo');
  const dataUrl = params.get('data') || 'tq.rhf';
  const dropped = params.has('level') ? sessionStorage.getItem('tq-level') : null;

  async function fetchBytes(url, what) {
    let response;
    try {
      response = await fetch(url);
    } catch (e) {
      throw new Error(what + ' could not be downloaded from ' + url + ': ' + e.message);
    }
    if (!response.ok)
      throw new Error(what + ' could not be downloaded from ' + url + ': ' + response.status + ' ' + response.statusText);
    return new Uint8Array(await response.arrayBuffer());
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error('The game (' + src + ') could not be downloaded.'));
      document.body.appendChild(s);
    });
  }

  // --- the game ----------------------------------------------------------------------------
  let running = false;
  let audioContext = null;

  function line(text) {
    tq.lines.push(text);
    console.log(text);
    // A dropped level the game refuses: its message on the page, and the game as before.
    if (dropped !== null && /^! syntax error in external file|^! -warp /.test(text)) {
      const why = tq.lines.filter((l) => l.startsWith('!') && !/syntax error in external file/.test(l));
      const level = JSON.parse(dropped);
      sessionStorage.setItem('tq-message', 'The dropped file ' + level.name +
        ' is not a level script the game can play:\n' + (why.length ? why.join('\n') : text));
      restartWithout('level');
    }
  }

  function restartWithout(name) {
    const p = new URLSearchParams(location.search);
    p.delete(name);
    location.search = p.toString();
  }

  const Module = {
    canvas: canvas,
    noInitialRun: true,
    print: line,
    printErr: line,
    tqFullSpeed: demoUrl !== null && params.get('speed') === 'max',
    tqFileWritten: keep,
    tqAudioState: (state, why, context) => {
      tq.audio = state;
      if (context) {
        audioContext = context;
        if (context.state === 'running') tq.audio = 'running';
      }
      if (context) context.onstatechange = () => (tq.audio = context.state === 'running' ? 'running' : state);
      if (why) console.log('tq: no sound: ' + why);
    },
    onExit: (status) => ended(status),
    onAbort: (what) => {
      running = false;
      fail('The game stopped on an error: ' + what);
    },
  };
  window.Module = Module;

  // The game's end: its exit comes back to the page as onExit, or, when it ends inside one
  // of the page's own callbacks (a key that ends the farewell screen), as the exception the
  // runtime ends the call with.
  function ended(status) {
    if (tq.phase === 'ended') return;
    tq.endedAt = performance.now();
    running = false;
    tq.exitStatus = status;
    tq.phase = 'ended';
    hint.textContent = 'The game has ended. Reload the page to play again.';
    // A failed start says why in its last lines: on the page too, not only in the log.
    if (status !== 0 && !tq.message) {
      const said = tq.lines.filter((l) => /^(tq: |! )/.test(l));
      if (said.length) show(said.slice(-3).join('\n'));
    }
  }
  function exitOf(error) {
    return error && error.name === 'ExitStatus' && typeof error.status === 'number' ? error.status : null;
  }
  window.addEventListener('error', (e) => {
    const status = exitOf(e.error);
    if (status === null) return;
    e.preventDefault();
    ended(status);
  });
  window.addEventListener('unhandledrejection', (e) => {
    const status = exitOf(e.reason);
    if (status === null) return;
    e.preventDefault();
    ended(status);
  });

  function fit() {
    const stage = document.getElementById('stage');
    const ratio = window.devicePixelRatio || 1;
    const w = stage.clientWidth * ratio;
    const h = stage.clientHeight * ratio;
    const scale = Math.max(1, Math.floor(Math.min(w / 640, h / 480)));
    canvas.style.width = (640 * scale) / ratio + 'px';
    canvas.style.height = (480 * scale) / ratio + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
  }
  document.getElementById('fullscreen').addEventListener('click', () => {
    toggleFullscreen();
    canvas.focus();
  });

  let shots = 0;
  function screenshot() {
    canvas.toBlob((blob) => {
      const a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = 'tq' + String(shots++).padStart(4, '0') + '.png';
      a.click();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    }, 'image/png');
  }

  // Browsers start sound only after the player's first key or click: the game's device is
  // made then.
  function startSound() {
    if (Module.tqStartSound && running) Module.tqStartSound();
    if (audioContext && audioContext.state !== 'running')
      audioContext.resume().then(() => (tq.audio = 'running'), () => {});
  }
  document.addEventListener('click', startSound);

  function game(fn) {
    if (!running) return;
    fn();
    Module.tqWake();
  }

  window.addEventListener('keydown', (e) => {
    startSound();
    if (!running || e.ctrlKey || e.metaKey) return; // the browser's own shortcuts
    e.preventDefault();
    if (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (e.code === 'F12') {
      if (!e.repeat) screenshot();
      return;
    }
    game(() => {
      Module.ccall('web_key', null, ['number', 'string', 'number'], [1, e.code, e.altKey ? 1 : 0]);
      // A key that types one character types it (in the code page the game knows).
      const cp = e.key.codePointAt(0);
      if (!e.altKey && cp !== undefined && String.fromCodePoint(cp) === e.key) Module._web_char(cp);
    });
  });
  window.addEventListener('keyup', (e) => {
    if (!running) return;
    if (!e.ctrlKey && !e.metaKey) e.preventDefault();
    game(() => Module.ccall('web_key', null, ['number', 'string', 'number'], [0, e.code, e.altKey ? 1 : 0]));
  });
  // The page losing the keyboard pauses play, as the window's focus does; a hidden page is
  // a minimised window.
  window.addEventListener('blur', () => game(() => Module._web_window_event(0, 0)));
  window.addEventListener('focus', () => game(() => Module._web_window_event(0, 1)));
  document.addEventListener('visibilitychange', () =>
    game(() => Module._web_window_event(1, document.visibilityState === 'visible' ? 1 : 0)));
  window.addEventListener('pagehide', () => {
    if (running) Module._web_page_leaving();
  });

  // A level script dropped on the page: the game starts again with it.
  document.addEventListener('dragover', (e) => {
    e.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    document.body.classList.remove('dragging');
    const file = e.dataTransfer && e.dataTransfer.files[0];
    if (!file) return;
    file.text().then((text) => {
      const name = file.name.replace(/[^A-Za-z0-9._-]/g, '_').replace(/^\.+/, '') || 'level.txt';
      sessionStorage.setItem('tq-level', JSON.stringify({ name: name, text: text }));
      const p = new URLSearchParams(location.search);
      for (const n of ['warp', 'demo', 'speed']) p.delete(n);
      p.set('level', '1');
      location.search = p.toString();
    }, (err) => show('The dropped file could not be read: ' + err.message));
  });

  async function start() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      return fail('This browser cannot run the game: it has no WebAssembly.');
    let data, demo, files;
    try {
      const storeOpened = openStore();
      const downloads = [fetchBytes(dataUrl, "The game's data (tq.rhf)")];
      if (demoUrl !== null) downloads.push(fetchBytes(demoUrl, 'The demo'));
      // A download failing while the game's code still comes is told once, below.
      for (const d of downloads) d.catch(() => {});
      const runtime = new Promise((resolve) => (Module.onRuntimeInitialized = resolve));
      await loadScript('tq.js');
      [data, demo] = await Promise.all(downloads);
      store = await storeOpened;
      files = await storedFiles(store);
      for (const [path, bytes] of pendingFiles()) {
        files.push([path, bytes]);
        keep(path, bytes);
      }
      await runtime;
    } catch (e) {
      return fail(e.message);
    }
    const FS = Module.FS;
    FS.mkdirTree(gameDir);
    FS.writeFile(gameDir + '/tq.rhf', data);
    for (const [path, bytes] of files) {
      const dir = path.substring(0, path.lastIndexOf('/'));
      if (!path.startsWith(home + '/') || path.includes('/../')) continue;
      FS.mkdirTree(dir);
      FS.writeFile(path, bytes);
    }
    FS.chdir(gameDir);
    if (demo) {
      FS.writeFile(gameDir + '/demo.tqd', demo);
      args.push('-playdemo', 'demo.tqd');
    }
    if (dropped !== null) {
      const level = JSON.parse(dropped);
      FS.writeFile(gameDir + '/' + level.name, level.text);
      args.push('-file', level.name, '-warp', '1');
      hint.textContent = 'Playing the dropped level ' + level.name + '. Alt+Enter: full screen, F12: screenshot.';
    } else {
      hint.textContent = 'Drop a level script here to play it. Alt+Enter: full screen, F12: screenshot.';
    }
    tq.phase = 'running';
    running = true;
    canvas.focus();
    tq.startedAt = performance.now();
    try {
      Module.callMain(args);
    } catch (e) {
      if (exitOf(e) !== null) ended(exitOf(e));
      else fail('The game stopped on an error: ' + e);
    }
  }

  start();
})();
