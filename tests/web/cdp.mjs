// A small DevTools-protocol client for the browser tests: starts chromium headless with the
// protocol on a pipe (fd 3 carries our commands, fd 4 its replies and events, each message
// a JSON text ended by a NUL byte), opens a page, and drives it. Also measures the CPU time
// of the browser's whole process tree from /proc.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class Browser {
  // Starts chromium. options: executable (default /usr/bin/chromium), userDataDir (default:
  // a fresh folder that close() removes), args (extra switches).
  static async launch(options = {}) {
    const b = new Browser();
    b.ownDir = !options.userDataDir;
    b.userDataDir = options.userDataDir || fs.mkdtempSync(path.join(os.tmpdir(), 'tq-web-profile-'));
    const args = [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--remote-debugging-pipe',
      `--user-data-dir=${b.userDataDir}`,
      '--autoplay-policy=no-user-gesture-required',
      ...(options.args || []),
      'about:blank',
    ];
    b.proc = spawn(options.executable || '/usr/bin/chromium', args, {
      stdio: ['ignore', 'pipe', 'pipe', 'pipe', 'pipe'],
    });
    b.stderr = '';
    b.proc.stdout.on('data', () => {});
    b.proc.stderr.on('data', (d) => {
      b.stderr += d.toString();
      if (b.stderr.length > 200000) b.stderr = b.stderr.slice(-100000);
    });
    b.exited = new Promise((resolve) => b.proc.on('exit', (code, signal) => resolve({ code, signal })));
    b.exited.then(() => {
      b.dead = true;
      for (const [, p] of b.pending) p.reject(new Error('the browser exited'));
      b.pending.clear();
    });
    b.out = b.proc.stdio[3];
    b.in = b.proc.stdio[4];
    b.in.on('data', (chunk) => b.receive(chunk));
    b.in.on('error', () => {});
    b.out.on('error', () => {});
    // The browser answers once it is up.
    const version = await b.send('Browser.getVersion', {}, undefined, 20000);
    b.version = version.product;
    return b;
  }

  constructor() {
    this.nextId = 1;
    this.pending = new Map();  // id -> {resolve, reject, method}
    this.listeners = [];       // {method, sessionId, fn}
    this.buffer = Buffer.alloc(0);
    this.dead = false;
  }

  receive(chunk) {
    this.buffer = Buffer.concat([this.buffer, chunk]);
    let end;
    while ((end = this.buffer.indexOf(0)) >= 0) {
      const text = this.buffer.subarray(0, end).toString('utf8');
      this.buffer = this.buffer.subarray(end + 1);
      let msg;
      try {
        msg = JSON.parse(text);
      } catch {
        continue;
      }
      if (msg.id !== undefined) {
        const p = this.pending.get(msg.id);
        if (!p) continue;
        this.pending.delete(msg.id);
        clearTimeout(p.timer);
        if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}${msg.error.data ? ' (' + msg.error.data + ')' : ''}`));
        else p.resolve(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners.slice()) {
          if (l.method === msg.method && (l.sessionId === undefined || l.sessionId === msg.sessionId)) {
            try {
              l.fn(msg.params, msg.sessionId);
            } catch (e) {
              console.error(`listener for ${msg.method} threw: ${e.stack || e}`);
            }
          }
        }
      }
    }
  }

  // Sends a command; resolves with its result, rejects with the browser's error or after
  // timeoutMs.
  send(method, params = {}, sessionId = undefined, timeoutMs = 30000) {
    if (this.dead) return Promise.reject(new Error(`${method}: the browser is not running`));
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no reply within ${timeoutMs} ms`));
      }, timeoutMs);
      this.pending.set(id, { resolve, reject, method, timer });
      this.out.write(JSON.stringify(msg) + '\0');
    });
  }

  // Calls fn(params, sessionId) for every event METHOD (of one session when given);
  // returns a function that stops it.
  on(method, fn, sessionId = undefined) {
    const l = { method, sessionId, fn };
    this.listeners.push(l);
    return () => {
      const i = this.listeners.indexOf(l);
      if (i >= 0) this.listeners.splice(i, 1);
    };
  }

  // Resolves with the params of the next event METHOD for which pred holds.
  waitEvent(method, { sessionId, pred = () => true, timeoutMs = 30000 } = {}) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        off();
        reject(new Error(`no ${method} event within ${timeoutMs} ms`));
      }, timeoutMs);
      const off = this.on(method, (params) => {
        if (!pred(params)) return;
        clearTimeout(timer);
        off();
        resolve(params);
      }, sessionId);
    });
  }

  // Opens a new page target and attaches to it.
  async newPage(url = 'about:blank') {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    await page.init();
    if (url !== 'about:blank') await page.goto(url);
    return page;
  }

  // The process ids of the browser and everything it started.
  pids() {
    return processTree(this.proc.pid);
  }

  // Browser.close, then the process killed when it is not gone within timeoutMs; the
  // profile folder removed when launch made it.
  async close(timeoutMs = 5000) {
    if (!this.dead) {
      this.send('Browser.close', {}, undefined, timeoutMs).catch(() => {});
      const t = await Promise.race([this.exited, sleep(timeoutMs).then(() => null)]);
      if (!t) {
        try {
          this.proc.kill('SIGKILL');
        } catch {}
        await Promise.race([this.exited, sleep(2000)]);
      }
    }
    if (this.ownDir) fs.rmSync(this.userDataDir, { recursive: true, force: true });
  }
}

export class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.console = [];     // {type, text}
    this.exceptions = [];  // texts of uncaught exceptions
  }

  send(method, params = {}, timeoutMs = 30000) {
    return this.browser.send(method, params, this.sessionId, timeoutMs);
  }

  on(method, fn) {
    return this.browser.on(method, fn, this.sessionId);
  }

  waitEvent(method, opts = {}) {
    return this.browser.waitEvent(method, { ...opts, sessionId: this.sessionId });
  }

  async init() {
    this.on('Runtime.consoleAPICalled', (p) => {
      const text = p.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || a.type)).join(' ');
      this.console.push({ type: p.type, text });
    });
    this.on('Runtime.exceptionThrown', (p) => {
      const d = p.exceptionDetails;
      this.exceptions.push((d.exception && d.exception.description) || d.text);
    });
    await this.send('Page.enable');
    await this.send('Runtime.enable');
  }

  // Navigates and waits for the load event. Resolves with the wall-clock time (Date.now())
  // at which the navigation was asked for.
  async goto(url, { waitLoad = true, timeoutMs = 30000 } = {}) {
    const loaded = waitLoad ? this.waitEvent('Page.loadEventFired', { timeoutMs }) : null;
    const started = Date.now();
    const r = await this.send('Page.navigate', { url });
    if (r.errorText) throw new Error(`navigation to ${url} failed: ${r.errorText}`);
    if (loaded) await loaded;
    return started;
  }

  async reload({ timeoutMs = 30000 } = {}) {
    const loaded = this.waitEvent('Page.loadEventFired', { timeoutMs });
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  // The value of a JavaScript expression in the page (promises awaited); throws with the
  // page's message when it throws.
  async eval(expression, timeoutMs = 30000) {
    const r = await this.send('Runtime.evaluate', {
      expression,
      awaitPromise: true,
      returnByValue: true,
    }, timeoutMs);
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error(`in the page: ${(d.exception && d.exception.description) || d.text}`);
    }
    return r.result.value;
  }

  // Polls a boolean expression until it holds; resolves with the elapsed ms, or rejects
  // after timeoutMs. Errors in the page while it polls count as false.
  async waitFor(expression, { timeoutMs = 10000, intervalMs = 25 } = {}) {
    const t0 = Date.now();
    for (;;) {
      let v = false;
      try {
        v = await this.eval(expression);
      } catch {}
      if (v) return Date.now() - t0;
      if (Date.now() - t0 > timeoutMs) throw new Error(`waited ${timeoutMs} ms for ${expression}`);
      await sleep(intervalMs);
    }
  }

  // Whether EXPRESSION comes true within the time waitFor gives it.
  async becomes(expression, opts = {}) {
    try {
      await this.waitFor(expression, opts);
      return true;
    } catch {
      return false;
    }
  }

  // Presses and releases one key, by the name KeyboardEvent.code gives it ('Enter',
  // 'ArrowDown', 'KeyA', 'Digit1', 'Space', 'Escape', 'F1' ...).
  async key(code, { holdMs = 0 } = {}) {
    const k = keyInfo(code);
    const down = {
      type: k.text ? 'keyDown' : 'rawKeyDown',
      code: k.code,
      key: k.key,
      windowsVirtualKeyCode: k.vk,
      nativeVirtualKeyCode: k.vk,
    };
    if (k.text) {
      down.text = k.text;
      down.unmodifiedText = k.text;
    }
    await this.send('Input.dispatchKeyEvent', down);
    if (holdMs) await sleep(holdMs);
    await this.send('Input.dispatchKeyEvent', {
      type: 'keyUp',
      code: k.code,
      key: k.key,
      windowsVirtualKeyCode: k.vk,
      nativeVirtualKeyCode: k.vk,
    });
  }

  async close() {
    await this.browser.send('Target.closeTarget', { targetId: this.targetId }).catch(() => {});
  }
}

// What a key's events carry: its code, its key value, the Windows virtual key code, and
// the text a printable key types.
export function keyInfo(code) {
  const named = {
    Enter: ['Enter', 13, '\r'],
    Escape: ['Escape', 27],
    Space: [' ', 32, ' '],
    Backspace: ['Backspace', 8],
    Tab: ['Tab', 9],
    ArrowUp: ['ArrowUp', 38],
    ArrowDown: ['ArrowDown', 40],
    ArrowLeft: ['ArrowLeft', 37],
    ArrowRight: ['ArrowRight', 39],
    ShiftLeft: ['Shift', 16],
    ShiftRight: ['Shift', 16],
    ControlLeft: ['Control', 17],
    AltLeft: ['Alt', 18],
    Minus: ['-', 189, '-'],
    Equal: ['=', 187, '='],
  };
  if (named[code]) {
    const [key, vk, text] = named[code];
    return { code, key, vk, text };
  }
  let m;
  if ((m = /^Key([A-Z])$/.exec(code))) {
    const ch = m[1].toLowerCase();
    return { code, key: ch, vk: m[1].charCodeAt(0), text: ch };
  }
  if ((m = /^Digit([0-9])$/.exec(code))) return { code, key: m[1], vk: m[1].charCodeAt(0), text: m[1] };
  if ((m = /^F([0-9]{1,2})$/.exec(code))) return { code, key: code, vk: 111 + Number(m[1]) };
  throw new Error(`no key event known for the code ${code}`);
}

// --- CPU time from /proc -------------------------------------------------------------------

// The kernel's clock ticks a second (USER_HZ), in which /proc counts CPU time.
const clockTicks = (() => {
  try {
    const n = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());
    if (n > 0) return n;
  } catch {}
  return 100;
})();

// Fields of /proc/PID/stat: [ppid, utime+stime in clock ticks], or null once it is gone.
function statOf(pid) {
  let text;
  try {
    text = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
  } catch {
    return null;
  }
  // The command name is in parentheses and may itself hold spaces or parentheses.
  const f = text.slice(text.lastIndexOf(')') + 2).split(' ');
  // After the name: state(0) ppid(1) ... utime(11) stime(12) cutime(13) cstime(14)
  return { ppid: Number(f[1]), cpu: Number(f[11]) + Number(f[12]), waited: Number(f[13]) + Number(f[14]) };
}

// The process ROOT and all its descendants, found through the ppid of every /proc/*/stat.
export function processTree(root) {
  const children = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const s = statOf(name);
    if (!s) continue;
    if (!children.has(s.ppid)) children.set(s.ppid, []);
    children.get(s.ppid).push(Number(name));
  }
  const out = [];
  const todo = [root];
  while (todo.length) {
    const p = todo.pop();
    out.push(p);
    for (const c of children.get(p) || []) todo.push(c);
  }
  return out;
}

// CPU seconds the tree of ROOT has used so far: every live process's own time, plus what
// finished children handed to the parents that waited for them.
export function treeCpuSeconds(root) {
  let ticks = 0;
  for (const pid of processTree(root)) {
    const s = statOf(pid);
    if (s) ticks += s.cpu + s.waited;
  }
  return ticks / clockTicks;
}

// Measures the CPU the tree of ROOT uses over ms milliseconds, as a share of one core
// (percent). Processes that start or end during the interval count with what they used
// inside it, as far as /proc shows it.
export async function measureTreeCpu(root, ms) {
  const before = new Map();
  for (const pid of processTree(root)) {
    const s = statOf(pid);
    if (s) before.set(pid, s.cpu + s.waited);
  }
  const t0 = process.hrtime.bigint();
  await sleep(ms);
  const elapsed = Number(process.hrtime.bigint() - t0) / 1e9;
  let used = 0;
  const byKind = {};
  const tree = processTree(root);
  for (const pid of tree) {
    const s = statOf(pid);
    if (!s) continue;
    const ticks = s.cpu + s.waited - (before.get(pid) || 0);
    used += ticks;
    const kind = processKind(pid, root);
    byKind[kind] = (byKind[kind] || 0) + ticks / clockTicks;
  }
  const seconds = used / clockTicks;
  return { seconds, elapsed, percent: (100 * seconds) / elapsed, processes: tree.length, byKind };
}

// What a chromium process is, from its command line: browser, renderer, gpu-process,
// utility (with its service), zygote.
function processKind(pid, root) {
  if (pid === root) return 'browser';
  let cmd = '';
  try {
    cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1').replace(/\0/g, ' ');
  } catch {
    return 'gone';
  }
  const type = (/--type=(\S+)/.exec(cmd) || [])[1];
  if (!type) return 'other';
  const sub = (/--utility-sub-type=(\S+)/.exec(cmd) || [])[1];
  return sub ? `${type} ${sub}` : type;
}
