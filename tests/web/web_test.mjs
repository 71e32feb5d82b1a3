// The web build in a real browser, held to the native game: the logo and menus must show
// the very pixels the native headless build draws for the same keys at the same ticks, the
// settings must survive a reload, the demos must replay to their recorded end lines at a
// fair speed, bad input must end in a message on the page, and the download must stay small.
//
//   node tests/web/web_test.mjs --web DIR --tq BUILD/tq --demos tests/demos --ref DIR
//                               [--work DIR] [--only NAME,...]
//
// --web    the served folder (index.html, tq.js, tq.wasm, tq.rhf)
// --tq     the native game, for the reference pictures that depend on the page's ticks and
//          for the demos' native speed
// --demos  the recorded demos with their expected.txt
// --ref    the reference files tests/e2e/web.sh makes with the native game: logo.png,
//          story.png, level.txt, brief.png, notlevel.txt, notlevel.err
// --only   run only these groups: logo, menu, cpu, settings, demos, bad, size, page
//
// Prints one line per check (PASS/FAIL) and per figure (FIGURE); exits 1 when any check
// fails.
import { execFileSync, spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { Browser, measureTreeCpu } from './cdp.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- options -------------------------------------------------------------------------------
const opt = {};
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (!a.startsWith('--')) usage(`unexpected argument ${a}`);
  opt[a.slice(2)] = process.argv[++i];
  if (opt[a.slice(2)] === undefined) usage(`${a} needs a value`);
}
function usage(why) {
  console.error(`web_test: ${why}`);
  console.error('usage: node tests/web/web_test.mjs --web DIR --tq TQ --demos DIR --ref DIR [--work DIR] [--only GROUPS]');
  process.exit(2);
}
for (const need of ['web', 'tq', 'demos', 'ref']) if (!opt[need]) usage(`--${need} is required`);
// The web folder is served from a copy taken now, so a build writing it meanwhile cannot
// hand the page a script of one build and a module of another.
const webSource = path.resolve(opt.web);
const demosDir = path.resolve(opt.demos);
const refDir = path.resolve(opt.ref);
const tqBin = path.resolve(opt.tq);
const ownWork = !opt.work;
const work = opt.work ? path.resolve(opt.work) : fs.mkdtempSync(path.join(os.tmpdir(), 'tq-web-test-'));
fs.mkdirSync(work, { recursive: true });
const scratch = path.join(work, 'scratch');  // served at /scratch/
fs.mkdirSync(scratch, { recursive: true });
const webDir = path.join(work, 'web');
fs.rmSync(webDir, { recursive: true, force: true });
fs.cpSync(webSource, webDir, { recursive: true, filter: (src) => !path.basename(src).startsWith('.') || src === webSource });
const groups = new Set((opt.only || 'logo,menu,cpu,settings,demos,bad,size,page').split(','));

// --- reporting -----------------------------------------------------------------------------
const failures = [];
function check(name, ok, detail = '') {
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  if (!ok) failures.push(name);
  return ok;
}
function figure(name, value) {
  console.log(`FIGURE ${name}: ${value}`);
}
function note(text) {
  console.log(`NOTE ${text}`);
}

// --- pictures ------------------------------------------------------------------------------
const W = 640, H = 480;

// The RGB bytes of a binary PPM (P6, maxval 255), or of a PGM (P5), which is what netpbm
// makes of a picture holding only greys.
function ppmPixels(buf, what) {
  let i = 0;
  const fields = [];
  while (fields.length < 4) {
    while (i < buf.length && /\s/.test(String.fromCharCode(buf[i]))) i++;
    if (buf[i] === 0x23) {  // a comment to the end of the line
      while (i < buf.length && buf[i] !== 10) i++;
      continue;
    }
    const s = i;
    while (i < buf.length && !/\s/.test(String.fromCharCode(buf[i]))) i++;
    fields.push(buf.toString('latin1', s, i));
  }
  if ((fields[0] !== 'P6' && fields[0] !== 'P5') || fields[3] !== '255')
    throw new Error(`${what}: not an 8-bit P6 or P5 picture`);
  const w = Number(fields[1]), h = Number(fields[2]);
  if (w !== W || h !== H) throw new Error(`${what}: ${w}x${h}, not ${W}x${H}`);
  if (fields[0] === 'P6') return buf.subarray(i + 1, i + 1 + w * h * 3);
  const grey = buf.subarray(i + 1, i + 1 + w * h);
  const rgb = Buffer.alloc(w * h * 3);
  for (let p = 0; p < w * h; p++) rgb[3 * p] = rgb[3 * p + 1] = rgb[3 * p + 2] = grey[p];
  return rgb;
}

// A PNG as RGB bytes, through netpbm's pngtopnm.
function pngRgb(file) {
  return ppmPixels(execFileSync('pngtopnm', [file], { maxBuffer: 1 << 24 }), file);
}

// How two RGB pictures differ: the count of differing pixels, the first one (in row order)
// and the box around them all.
function diff(a, b) {
  if (!a || !b || a.length !== b.length) {
    return { count: -1, text: `sizes differ (${a ? a.length : 'none'} vs ${b ? b.length : 'none'} bytes)` };
  }
  let count = 0, first = null, x0 = W, y0 = H, x1 = -1, y1 = -1;
  for (let p = 0, k = 0; p < W * H; p++, k += 3) {
    if (a[k] !== b[k] || a[k + 1] !== b[k + 1] || a[k + 2] !== b[k + 2]) {
      const x = p % W, y = (p / W) | 0;
      if (!first) first = { x, y, page: [a[k], a[k + 1], a[k + 2]], native: [b[k], b[k + 1], b[k + 2]] };
      count++;
      if (x < x0) x0 = x;
      if (y < y0) y0 = y;
      if (x > x1) x1 = x;
      if (y > y1) y1 = y;
    }
  }
  if (!count) return { count: 0, text: 'equal' };
  // The menus' oscilloscope strip (128 x 16 at the left edge, beside the selected item)
  // shows the last mixed block of sound: differences there alone are the sound's.
  const scope = x1 < 128 && y1 - y0 < 16 ? ' (only within an oscilloscope strip: the mixed sound differs)' : '';
  return {
    count,
    box: [x0, y0, x1, y1],
    text: `${count} pixels differ, the first at (${first.x},${first.y}) page rgb(${first.page}) ` +
      `native rgb(${first.native}), all within x ${x0}..${x1}, y ${y0}..${y1}${scope}`,
  };
}

// The differences within BOX ([x0, y0, x1, y1], inclusive) alone.
function diffInside(a, b, [x0, y0, x1, y1]) {
  if (!a || !b || a.length !== b.length) return diff(a, b);
  const mixed = Buffer.from(a);
  for (let y = y0; y <= y1; y++) b.copy(mixed, (y * W + x0) * 3, (y * W + x0) * 3, (y * W + x1 + 1) * 3);
  return diff(a, mixed);
}

// The same, with a rectangle [x0, y0, x1, y1] left out of the comparison.
function diffOutside(a, b, box) {
  const [x0, y0, x1, y1] = box;
  const a2 = Buffer.from(a), b2 = Buffer.from(b);
  for (let y = y0; y <= y1; y++) {
    a2.fill(0, (y * W + x0) * 3, (y * W + x1 + 1) * 3);
    b2.fill(0, (y * W + x0) * 3, (y * W + x1 + 1) * 3);
  }
  return diff(a2, b2);
}

function isBlank(rgb) {
  for (let i = 0; i < rgb.length; i++) if (rgb[i]) return false;
  return true;
}

// --- the native game -------------------------------------------------------------------------
let nativeRuns = 0;
// Runs the native game headless with settings and XDG folders of its own; returns
// {status, stdout, stderr, dir, ms}.
function native(args, { script, cfg } = {}) {
  const dir = path.join(work, 'native', String(++nativeRuns));
  fs.mkdirSync(path.join(dir, 'xdg'), { recursive: true });
  const cfgPath = path.join(dir, 'tq.cfg');
  if (cfg) fs.writeFileSync(cfgPath, cfg);
  const full = ['-headless', ...args, '-config', cfgPath];
  if (script !== undefined) {
    fs.writeFileSync(path.join(dir, 'script.txt'), script);
    full.push('-script', path.join(dir, 'script.txt'));
  }
  const env = {
    ...process.env,
    XDG_CONFIG_HOME: path.join(dir, 'xdg/config'),
    XDG_DATA_HOME: path.join(dir, 'xdg/data'),
    XDG_DATA_DIRS: path.join(dir, 'xdg/dirs'),
  };
  delete env.XDG_PICTURES_DIR;
  const t0 = process.hrtime.bigint();
  const r = spawnSync(tqBin, full, { cwd: dir, env, stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 1 << 24 });
  const ms = Number(process.hrtime.bigint() - t0) / 1e6;
  return { status: r.status, stdout: r.stdout.toString(), stderr: r.stderr.toString(), dir, ms, cfgPath };
}

// --- the server --------------------------------------------------------------------------------
// Serves the web folder at /, the demos at /demos/ and the scratch folder at /scratch/,
// gzip-compressed when the browser accepts it; counts what each answer sent.
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.wasm': 'application/wasm',
  '.css': 'text/css',
  '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};
const served = [];  // {url, status, raw, sent}
const gzCache = new Map();
function startServer() {
  const roots = [['/demos/', demosDir], ['/scratch/', scratch], ['/', webDir]];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    let file = null;
    for (const [prefix, root] of roots) {
      if (url.pathname.startsWith(prefix)) {
        const rel = decodeURIComponent(url.pathname.slice(prefix.length)) || 'index.html';
        const p = path.resolve(root, rel);
        if (p.startsWith(root + path.sep) || p === root) file = p;
        break;
      }
    }
    let body;
    try {
      if (!file || !fs.statSync(file).isFile()) throw new Error('none');
      body = fs.readFileSync(file);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
      served.push({ url: url.pathname, status: 404, raw: 0, sent: 9 });
      return;
    }
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    };
    let out = body;
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      const key = `${file}:${body.length}:${fs.statSync(file).mtimeMs}`;
      if (!gzCache.has(key)) gzCache.set(key, zlib.gzipSync(body, { level: 9 }));
      out = gzCache.get(key);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = out.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : out);
    served.push({ url: url.pathname, status: 200, raw: body.length, sent: out.length });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- the page ------------------------------------------------------------------------------
let origin;

async function canvasRgb(page) {
  const r = await page.eval('window.tq && tq.canvasRGB ? tq.canvasRGB() : null');
  return r === null ? null : Buffer.from(r, 'base64');
}

async function pageState(page) {
  return page.eval(`window.tq ? JSON.stringify({phase: tq.phase, message: tq.message,
    lines: tq.lines, exitStatus: tq.exitStatus}) : null`).then((s) => (s ? JSON.parse(s) : null));
}

async function steps(page) {
  return page.eval('tq.steps()');
}

// Waits for the page's game to have gone on N ticks past tick FROM (default: now).
async function waitTicks(page, n, from = undefined, timeoutMs = 10000) {
  const start = from === undefined ? await steps(page) : from;
  await page.waitFor(`tq.steps() >= ${start + n}`, { timeoutMs, intervalMs: 20 });
}

// Polls the canvas until it equals EXPECTED; resolves with {ok, ms (page time since the
// navigation started), diff of the last look}.
async function waitCanvas(page, expected, timeoutMs = 10000, intervalMs = 25) {
  const t0 = Date.now();
  let last = { count: -1, text: 'the page never offered tq.canvasRGB()' };
  for (;;) {
    let r = null;
    try {
      // While the page still loads, the canvas is not asked for (it would slow the load).
      r = await page.eval(`window.tq && tq.phase !== 'loading' && tq.canvasRGB ? [performance.now(), tq.canvasRGB()] : null`);
    } catch (e) {
      last = { count: -1, text: e.message };
    }
    if (r) {
      const rgb = Buffer.from(r[1], 'base64');
      last = diff(rgb, expected);
      if (last.count === 0) return { ok: true, ms: r[0], diff: last };
    }
    if (Date.now() - t0 > timeoutMs) {
      const st = await pageState(page).catch(() => null);
      const ticks = await page.eval('window.tq && tq.steps ? tq.steps() : null').catch(() => null);
      last = { ...last, text: `${last.text}; the page: phase ${st && st.phase}, ticks ${ticks}, ` +
        `message ${JSON.stringify(st && st.message)}, exitStatus ${st && st.exitStatus}` };
      return { ok: false, diff: last };
    }
    await sleep(intervalMs);
  }
}

// The keys sent and pictures taken on a page, with the page's tick of each, so a native
// run can be given the same keys at the same ticks and take its pictures there too.
class Timeline {
  constructor(page) {
    this.page = page;
    this.events = [];  // {tick, key} or {tick, shot, rgb}
  }

  // Presses CODE (a KeyboardEvent code) on the page; NAME is the key for a native script.
  async key(code, name) {
    const tick = await steps(this.page);
    await this.page.key(code);
    this.events.push({ tick, key: name });
    return tick;
  }

  // Lets the page's game go on n ticks. Should its ticks stand still, goes on after three
  // times the real time they take, with a note: the native replay then cannot follow.
  async wait(n) {
    const from = await steps(this.page);
    try {
      await waitTicks(this.page, n, from, Math.max(3000, n * 30));
    } catch {
      const now = await steps(this.page);
      note(`the page's ticks went from ${from} only to ${now} in ${Math.max(3000, n * 30)} ms while ${n} were awaited`);
    }
  }

  // The canvas and the tick it was taken at, under LABEL. SCOPE: the top row of the
  // oscilloscope strip on this screen (menus: the selected item's row + 4), when there is one.
  async capture(label, scope = undefined) {
    const r = await this.page.eval('[tq.steps(), tq.canvasRGB()]');
    const ev = { tick: r[0], shot: label, rgb: Buffer.from(r[1], 'base64'), scope };
    this.events.push(ev);
    return ev;
  }

  // A native script that presses the same keys at the same ticks and takes pictures from
  // `spread` ticks before each capture to `spread` after (never reaching the next key: the
  // page's ticks are read around its events, so each picture's exact tick is uncertain).
  script(dir, spread = 6) {
    const lines = [];
    let t = 0;
    const shots = {};  // label -> [{tick, file}]
    const evs = this.events;
    for (let i = 0; i < evs.length; i++) {
      const e = evs[i];
      if (e.key) {
        const at = Math.max(e.tick, t);
        if (at > t) lines.push(`wait ${at - t}`);
        lines.push(`key ${e.key}`);
        t = at + 1;
      } else {
        const prevKey = evs.slice(0, i).filter((x) => x.key).pop();
        const nextKey = evs.slice(i + 1).find((x) => x.key);
        const lo = Math.max(e.tick - spread, prevKey ? prevKey.tick + 1 : 0, t);
        const hi = Math.min(e.tick + spread, nextKey ? nextKey.tick - 1 : Infinity);
        shots[e.shot] = [];
        for (let at = lo; at <= hi; at++) {
          if (at > t) lines.push(`wait ${at - t}`);
          t = at;
          const file = path.join(dir, `${e.shot}-${at}.png`);
          lines.push(`shot ${file}`);
          shots[e.shot].push({ tick: at, file });
        }
      }
    }
    lines.push('wait 5');
    return { text: lines.join('\n') + '\n', shots };
  }

  // Replays the timeline natively (seed 1, the given settings) and holds every capture to
  // the native pictures around its tick: each must equal one of them.
  compareNative(name, { cfg, args = [] } = {}) {
    const dir = fs.mkdtempSync(path.join(work, `timeline-${name}-`));
    const { text, shots } = this.script(dir);
    const r = native(['-seed', '1', ...args], { script: text, cfg });
    if (r.status !== 0) {
      check(`${name}: native reference run`, false, `status ${r.status}: ${r.stderr.trim()}`);
      return { ok: false, run: r };
    }
    let all = true;
    for (const e of this.events.filter((x) => x.shot)) {
      let best = null;
      const pictures = [];
      for (const s of shots[e.shot]) {
        if (!fs.existsSync(s.file)) continue;
        const rgb = pngRgb(s.file);
        pictures.push(rgb);
        const d = diff(e.rgb, rgb);
        if (!best || (d.count >= 0 && (best.d.count < 0 || d.count < best.d.count))) best = { d, tick: s.tick, rgb };
        if (d.count === 0) break;
      }
      const ticks = shots[e.shot].map((s) => s.tick);
      const range = ticks.length ? `ticks ${ticks[0]}..${ticks[ticks.length - 1]}` : 'no ticks';
      const ok = best && best.d.count === 0;
      all = check(`${name}: ${e.shot} (page tick ${e.tick}) equals the native screen`, ok,
        ok ? `native tick ${best.tick}` : best
          ? `no native picture of ${range} is equal; the closest (tick ${best.tick}): ${best.d.text}`
          : `the native run took no pictures (${range})`) && all;
      // The oscilloscope strip shows the sound as the audio device takes it, which a
      // browser's own device times: the rest of the screen held on its own.
      if (!ok && best && e.scope !== undefined) {
        const box = [0, e.scope, 127, e.scope + 15];
        const outside = pictures.map((p) => diffOutside(e.rgb, p, box)).sort((x, y) => x.count - y.count)[0];
        check(`${name}: ${e.shot} outside the oscilloscope strip (x 0..127, y ${e.scope}..${e.scope + 15}) equals the native screen`,
          outside.count === 0, outside.text);
      }
    }
    return { ok: all, run: r };
  }
}

// Opens URL on PAGE and waits for phase to leave 'loading'.
async function open(page, url, timeoutMs = 15000) {
  await page.goto(origin + url);
  await page.becomes(`window.tq && tq.phase && tq.phase !== 'loading'`, { timeoutMs });
  return pageState(page);
}

function pageProblems(page) {
  const bits = [];
  if (page.exceptions.length) bits.push(`exceptions: ${page.exceptions.slice(0, 3).join(' | ')}`);
  const errs = page.console.filter((c) => c.type === 'error').map((c) => c.text);
  if (errs.length) bits.push(`console errors: ${errs.slice(0, 3).join(' | ')}`);
  return bits.join('; ');
}

// --- the native references ------------------------------------------------------------------
function ref(name) {
  const p = path.join(refDir, name);
  if (!fs.existsSync(p)) throw new Error(`the reference ${p} is missing (tests/e2e/web.sh makes it)`);
  return p;
}

// The key sequence from the logo through the story to the main menu: a key ends the logo,
// a fade of 63 ticks leads to the story, a key ends it, another fade leads to the menu. Each
// key waits until its screen has been up for a while.
const fadeTicks = 63;
async function toMenu(tl) {
  await tl.key('Enter', 'Enter');      // the logo
  await tl.wait(fadeTicks + 40);
  await tl.key('Enter', 'Enter');      // the story
  await tl.wait(fadeTicks + 40);
}

// From the main menu to the keyboard setup: the third item.
async function toKeyboardSetup(tl) {
  await tl.key('ArrowDown', 'Down');
  await tl.wait(10);
  await tl.key('ArrowDown', 'Down');
  await tl.wait(10);
  await tl.key('Enter', 'Enter');
  await tl.wait(30);
}

// ================================================================================================
async function main() {
  const server = await startServer();
  origin = `http://127.0.0.1:${server.address().port}`;
  console.log(`serving a copy of ${webSource} at ${origin}/`);
  const logoRef = pngRgb(ref('logo.png'));
  let browser = null, browser2 = null;
  try {
    // ---- the first profile: the logo, the menu, the CPU, the settings -----------------------
    const profile = path.join(work, 'profile');
    fs.rmSync(profile, { recursive: true, force: true });
    browser = await Browser.launch({ userDataDir: profile });
    console.log(`browser: ${browser.version}`);
    const page = await browser.newPage();
    const loads = new Map();  // requestId -> {url, bytes}
    await page.send('Network.enable');
    page.on('Network.responseReceived', (p) => loads.set(p.requestId, { url: p.response.url, bytes: 0, status: p.response.status }));
    page.on('Network.loadingFinished', (p) => {
      if (loads.has(p.requestId)) loads.get(p.requestId).bytes = p.encodedDataLength;
    });

    served.length = 0;
    const navStart = Date.now();
    await page.send('Page.navigate', { url: `${origin}/?seed=1` });
    const logo = await waitCanvas(page, logoRef, 10000, 25);
    const wallMs = Date.now() - navStart;
    const firstState = await pageState(page).catch(() => null);
    if (groups.has('logo')) {
      if (logo.ok) {
        figure('logo shown after', `${logo.ms.toFixed(0)} ms from the navigation's start (${wallMs} ms as the test saw it)`);
        check('logo: the canvas equals the native logo within 1500 ms', logo.ms < 1500, `${logo.ms.toFixed(0)} ms`);
      } else {
        check('logo: the canvas equals the native logo', false,
          `not within 10 s: ${logo.diff.text}; phase ${firstState && firstState.phase}, message ` +
          `${JSON.stringify(firstState && firstState.message)} ${pageProblems(page)}`);
      }
    }

    if (groups.has('size')) {
      await sleep(300);
      const fetched = served.filter((s) => s.status === 200);
      const total = fetched.reduce((a, s) => a + s.sent, 0);
      const names = fetched.map((s) => `${s.url} ${s.raw}->${s.sent}`).join(', ');
      figure('download', `${total} bytes gzip-compressed (${(total / 1e6).toFixed(3)} MB): ${names}`);
      const wire = [...loads.values()].reduce((a, l) => a + l.bytes, 0);
      figure('download as the browser counted it', `${wire} bytes with headers over ${loads.size} responses`);
      const needed = ['/', '/tq.js', '/tq.wasm', '/tq.rhf'];
      const got = new Set(fetched.map((s) => (s.url === '/index.html' ? '/' : s.url)));
      check('size: the page fetched index.html, tq.js, tq.wasm and tq.rhf', needed.every((n) => got.has(n)),
        `fetched ${[...got].join(' ')}`);
      check('size: the download is under 1.5 MB', total < 1.5e6, `${total} bytes`);
    }

    if (groups.has('cpu')) {
      if (!logo.ok) {
        check('cpu: at the logo', false, 'the page never showed the logo');
      } else {
        // The first seconds after the start hold the browser's own one-off work (compiling
        // the game's hot code anew, collecting the start's garbage): told, then the wait
        // itself measured once they are over.
        const kindsOf = (cpu) => Object.entries(cpu.byKind).filter(([, v]) => v > 0).map(([k, v]) => `${k} ${v.toFixed(2)} s`).join(', ');
        const first = await measureTreeCpu(browser.proc.pid, 10000);
        figure('CPU in the first 10 s at the logo', `${first.percent.toFixed(2)}% of one core (${kindsOf(first) || 'none used any'})`);
        const cpu = await measureTreeCpu(browser.proc.pid, 10000);
        figure('CPU at the logo', `${cpu.percent.toFixed(2)}% of one core (${cpu.seconds.toFixed(2)} s over ${cpu.elapsed.toFixed(1)} s, ${cpu.processes} processes: ${kindsOf(cpu) || 'none used any'})`);
        check('cpu: under 3% of one core while the logo waits', cpu.percent < 3, `${cpu.percent.toFixed(2)}%`);
        const still = await canvasRgb(page);
        check('cpu: the logo is still up after the measurement', diff(still, logoRef).count === 0, diff(still, logoRef).text);
      }
    }

    let cfgAfterQuit = null;
    if (groups.has('menu') || groups.has('settings')) await guard('menu and settings', async () => {
      // Without sound: the menus' oscilloscope strip draws the sound as the device takes it,
      // and a browser's device keeps its own time, not the game's ticks (the native window's
      // does the same). Silent, both draw the same still strip.
      await page.goto(`${origin}/?seed=1&nosound`);
      const silentLogo = await waitCanvas(page, logoRef, 10000);
      check('menu: the silent page shows the logo', silentLogo.ok, silentLogo.diff.text);
      const tl = new Timeline(page);
      await toMenu(tl);
      await tl.capture('main-menu', 154 + 4);
      if (groups.has('settings')) {
        // KEYBOARD SETUP, its CONTROL TYPE changed with Right, BACK, QUIT; the farewell
        // ended with a key.
        await tl.wait(15);
        await toKeyboardSetup(tl);
        await tl.capture('keyboard-setup', 184 + 4);
        await tl.wait(15);
        await tl.key('ArrowRight', 'Right');
        await tl.wait(30);
        await tl.capture('control-type-changed', 184 + 4);
        await tl.wait(15);
        for (const k of ['Down', 'Down', 'Enter']) {
          await tl.key(k === 'Enter' ? 'Enter' : 'ArrowDown', k);
          await tl.wait(10);
        }
        await tl.wait(30);
        for (let i = 0; i < 6; i++) {
          await tl.key('ArrowDown', 'Down');
          await tl.wait(10);
        }
        await tl.key('Enter', 'Enter');  // QUIT
        await tl.wait(60);
        await tl.key('Enter', 'Enter');  // ends the farewell
      }
      const res = tl.compareNative('menu', { args: ['-nosound'] });
      if (groups.has('settings')) {
        const ended = await page.becomes(`tq.phase === 'ended'`, { timeoutMs: 10000 });
        const st = await pageState(page);
        check('settings: QUIT ends the game (phase ended, status 0)', ended && st.exitStatus === 0,
          `phase ${st.phase}, exitStatus ${st.exitStatus}, message ${JSON.stringify(st.message)}, ` +
          `the game's ticks at ${await steps(page)}${pageProblems(page) ? '; ' + pageProblems(page) : ''}`);
        const b64 = await page.eval(`tq.readFile('/home/web_user/.config/tq/tq.cfg')`);
        cfgAfterQuit = b64 === null ? null : Buffer.from(b64, 'base64');
        check('settings: QUIT wrote tq.cfg', cfgAfterQuit !== null && cfgAfterQuit.length > 0,
          cfgAfterQuit ? `${cfgAfterQuit.length} bytes` : 'readFile gave null');
        const nativeCfg = fs.existsSync(res.run.cfgPath) ? fs.readFileSync(res.run.cfgPath) : null;
        if (cfgAfterQuit && nativeCfg) {
          if (cfgAfterQuit.equals(nativeCfg)) note('the page wrote the same tq.cfg as the native game given the same keys');
          else note(`the page's tq.cfg (${cfgAfterQuit.length} bytes) differs from the native game's for the same keys (${nativeCfg.length} bytes): ${cfgDiff(cfgAfterQuit, nativeCfg)}`);
        }
      }
    });

    if (groups.has('settings') && cfgAfterQuit) await guard('settings after the reload', async () => {
      // What a fresh profile saves: the same way out, nothing changed.
      const fresh = native(['-seed', '1', '-nosound'], {
        script: 'wait 10\nkey Enter\nwait 100\nkey Enter\nwait 100\nkey Down Down Down Down Down Down Enter\nwait 60\nkey Enter\nwait 10\n',
      });
      const freshCfg = fs.existsSync(fresh.cfgPath) ? fs.readFileSync(fresh.cfgPath) : null;
      await page.reload();
      const again = await waitCanvas(page, logoRef, 10000);
      check('settings: after the reload the logo is up again', again.ok, again.diff.text);
      const b64 = await page.eval(`tq.readFile('/home/web_user/.config/tq/tq.cfg')`);
      const reread = b64 === null ? null : Buffer.from(b64, 'base64');
      check('settings: after the reload tq.cfg holds the same bytes', reread !== null && reread.equals(cfgAfterQuit),
        reread === null ? 'readFile gave null: the file did not survive' : cfgDiff(reread, cfgAfterQuit));
      if (freshCfg) {
        check('settings: the saved tq.cfg differs from what a fresh profile saves', !cfgAfterQuit.equals(freshCfg),
          cfgDiff(cfgAfterQuit, freshCfg));
      }
      // The keyboard setup shows the changed control type: the native game given the page's
      // tq.cfg draws the same screen.
      const tl = new Timeline(page);
      await toMenu(tl);
      await toKeyboardSetup(tl);
      const shown = await tl.capture('keyboard-setup-after-reload', 184 + 4);
      tl.compareNative('settings', { cfg: reread || cfgAfterQuit, args: ['-nosound'] });
      // And not the screen the unchanged setting gives.
      const tl2 = new Timeline(page);
      tl2.events = tl.events.map((e) => ({ ...e }));
      const dir = fs.mkdtempSync(path.join(work, 'unchanged-'));
      const { text, shots } = tl2.script(dir, 0);
      native(['-seed', '1', '-nosound'], { script: text, cfg: freshCfg || undefined });
      const s = shots['keyboard-setup-after-reload'][0];
      if (s && fs.existsSync(s.file)) {
        const d = diff(shown.rgb, pngRgb(s.file));
        check('settings: the keyboard setup after the reload is not the unchanged one', d.count !== 0, d.text);
      }
      // Changed back, and the page reloaded without QUIT: the page going away saves the
      // settings as a closed window does, and the next visit has them.
      await tl.wait(15);
      await tl.key('ArrowRight', 'Right');
      await tl.wait(30);
      await page.reload();
      const third = await waitCanvas(page, logoRef, 10000);
      check('settings: after a reload without QUIT the logo is up again', third.ok, third.diff.text);
      const b64c = await page.eval(`tq.readFile('/home/web_user/.config/tq/tq.cfg')`);
      const kept = b64c === null ? null : Buffer.from(b64c, 'base64');
      if (freshCfg) {
        check('settings: a setting changed back before a reload without QUIT is kept (tq.cfg as a fresh one)',
          kept !== null && kept.equals(freshCfg), kept === null ? 'readFile gave null' : cfgDiff(kept, freshCfg));
      }
    });

    await page.close();
    await browser.close();
    browser = null;

    // ---- a fresh profile: demos, bad input, dropped files -----------------------------------
    browser2 = await Browser.launch();
    const p2 = await browser2.newPage();

    if (groups.has('demos')) await guard('demos', () => demos(p2));
    if (groups.has('bad')) await guard('bad input', () => badInput(p2));

    await p2.close();
    await browser2.close();
    browser2 = null;

    // ---- the page's own doings, in a window of 1400 x 1100 -------------------------------------
    if (groups.has('page')) {
      browser2 = await Browser.launch({ args: ['--window-size=1400,1100'] });
      await guard('page', () => pageHost(browser2));
    }
  } catch (e) {
    check('the run went through', false, e.stack || String(e));
  } finally {
    if (browser) await browser.close();
    if (browser2) await browser2.close();
    server.close();
  }
}

// Runs one group of checks; what it throws fails it without stopping the others.
async function guard(name, fn) {
  try {
    await fn();
  } catch (e) {
    check(`${name}: went through`, false, e.stack || String(e));
  }
}

function cfgDiff(a, b) {
  if (a.equals(b)) return 'equal';
  let i = 0;
  while (i < a.length && i < b.length && a[i] === b[i]) i++;
  return `${a.length} vs ${b.length} bytes, the first difference at byte ${i}`;
}

// ---- the demos -----------------------------------------------------------------------------
async function demos(page) {
  const expected = new Map();
  for (const line of fs.readFileSync(path.join(demosDir, 'expected.txt'), 'utf8').split('\n')) {
    if (!line.trim() || line.startsWith('#')) continue;
    const at = line.indexOf(': ');
    expected.set(line.slice(0, at), line.slice(at + 2));
  }
  // Every recorded demo: the campaign's chapters, the game over, the secret (which carries
  // its own level script).
  const names = [...expected.keys()];
  check('demos: expected.txt names chapter1.tqd and others', names.includes('chapter1.tqd') && names.length > 1, names.join(' '));
  // The page notes its own times: when tq.phase is first set to each value (a setter put
  // on window.tq when the page sets it), or else first seen so by a poll.
  await page.send('Page.addScriptToEvaluateOnNewDocument', {
    source: `(() => {
      const seen = window.__tqSeen = {};
      const mark = (p) => { if (p && !(p in seen)) seen[p] = performance.now(); };
      let held;
      try {
        Object.defineProperty(window, 'tq', {
          configurable: true,
          get() { return held; },
          set(v) {
            held = v;
            if (!v || typeof v !== 'object') return;
            let phase = v.phase;
            mark(phase);
            Object.defineProperty(v, 'phase', {
              configurable: true, enumerable: true,
              get() { return phase; },
              set(p) { phase = p; mark(p); },
            });
            seen.hooked = true;
          },
        });
      } catch (e) {}
      const look = () => {
        const p = window.tq && window.tq.phase;
        mark(p);
        if (p !== 'ended' && p !== 'failed') setTimeout(look, 1);
      };
      look();
    })();`,
  });
  // One show of NAME in a fresh load of the page: its state, end line and times.
  const show = async (name) => {
    const t0 = Date.now();
    await page.goto(`${origin}/?demo=/demos/${name}&speed=max`);
    const ended = await page.becomes(`window.tq && (tq.phase === 'ended' || tq.phase === 'failed')`, { timeoutMs: 120000, intervalMs: 10 });
    const wall = Date.now() - t0;
    const st = await pageState(page);
    const seen = await page.eval('window.__tqSeen');
    const end = (st.lines || []).filter((l) => l.startsWith('demo: ')).pop();
    const run = seen && seen.running !== undefined && seen.ended !== undefined ? seen.ended - seen.running : null;
    const load = seen && seen.running !== undefined ? seen.running : null;
    return { ended: ended && st.phase === 'ended', st, end, wall, run: run !== null ? run : wall, load };
  };
  // The browser compiles the game's code lazily, optimizing what runs hot while it runs: the
  // first show in a fresh browser pays for that once. Told on its own, then every demo
  // timed as the native game is, the best of several runs.
  const cold = await show(names[0]);
  const coldWant = expected.get(names[0]);
  check(`demos: ${names[0]} shown first in a fresh browser ends on its recorded line`, cold.ended && cold.end === coldWant,
    `page ${JSON.stringify(cold.end)}`);
  figure('demo shown first in a fresh browser', `${names[0]}: ${cold.run.toFixed(0)} ms running after ${cold.load !== null ? cold.load.toFixed(0) : '?'} ms of loading`);
  for (const name of names) {
    const want = expected.get(name);
    const ticks = Number((/ticks (\d+)/.exec(want) || [])[1]);
    // Shown twice, as the native game is run five times.
    const shows = [await show(name)];
    const first = shows[0];
    check(`demos: ${name} replays to its recorded end line`, first.ended && first.end === want,
      `phase ${first.st.phase}; recorded ${JSON.stringify(want)}, page ${JSON.stringify(first.end)}` +
      (first.st.phase !== 'ended' ? `; message ${JSON.stringify(first.st.message)}; last lines ${JSON.stringify((first.st.lines || []).slice(-4))}` : ''));
    check(`demos: ${name} ends with status 0`, first.st.exitStatus === 0, `exitStatus ${first.st.exitStatus}`);
    if (!first.ended) continue;
    shows.push(await show(name));
    check(`demos: ${name} shown again ends on the same line`, shows[1].ended && shows[1].end === want,
      `page ${JSON.stringify(shows[1].end)}`);

    // The native speed: the best of five runs of the whole program.
    let best = Infinity, nativeLine = '';
    for (let i = 0; i < 5; i++) {
      const r = native(['-playdemo', path.join(demosDir, name)]);
      best = Math.min(best, r.ms);
      nativeLine = r.stdout.split('\n').filter((l) => l.startsWith('demo: ')).pop();
    }
    if (nativeLine !== want) note(`the native replay of ${name} itself ends with ${JSON.stringify(nativeLine)}`);
    const pageMs = Math.min(...shows.map((x) => x.run));
    const ratio = best / pageMs;
    figure(`demo ${name}`, `${ticks} ticks: page ${pageMs.toFixed(0)} ms running (best of ${shows.length}: ` +
      `${shows.map((x) => x.run.toFixed(0)).join(' and ')} ms, after ${first.load !== null ? first.load.toFixed(0) : '?'} ms of loading), ` +
      `native ${best.toFixed(0)} ms (best of 5); page speed ${(ratio * 100).toFixed(0)}% of native`);
    check(`demos: ${name} at least a quarter of the native speed`, ratio >= 0.25,
      `page ${pageMs.toFixed(0)} ms, native ${best.toFixed(0)} ms, ratio ${ratio.toFixed(3)}`);
  }

  // Shown at its own pace, a demo takes the game's 100 steps a second of real time, one at
  // a time, as the window does.
  await page.goto(`${origin}/?demo=/demos/${names[0]}`);
  const going = await page.becomes(`window.tq && tq.phase === 'running' && tq.steps() > 100`, { timeoutMs: 10000 });
  if (!going) {
    const st = await pageState(page);
    check('demos: a demo shown at its own pace runs', false, `phase ${st.phase}, last lines ${JSON.stringify((st.lines || []).slice(-3))}`);
    return;
  }
  const at = () => page.eval('({ ms: performance.now(), steps: tq.steps() })');
  const a = await at();
  await sleep(3000);
  const b = await at();
  const rate = ((b.steps - a.steps) * 1000) / (b.ms - a.ms);
  figure('steps a second of real time, a demo shown at its own pace', rate.toFixed(1));
  check('demos: shown at its own pace, the game takes 100 steps a second (within 2%)', Math.abs(rate - 100) <= 2,
    `${b.steps - a.steps} steps in ${(b.ms - a.ms).toFixed(0)} ms: ${rate.toFixed(1)} a second`);
}

// ---- what the page itself does: scale, screenshots, full screen, sound, missing parts --------
async function pageHost(browser) {
  const logoRef = pngRgb(ref('logo.png'));
  const page = await browser.newPage();
  // What the game hands Web Audio, seen after its own handler has filled each buffer: the
  // size of the script processor's buffer, the buffers filled, and their loudest sample.
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `
    window.heard = { size: 0, blocks: 0, peak: 0 };
    const make = AudioContext.prototype.createScriptProcessor;
    const handlerOf = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
    AudioContext.prototype.createScriptProcessor = function (...a) {
      const node = make.apply(this, a);
      heard.size = node.bufferSize;
      Object.defineProperty(node, 'onaudioprocess', {
        get: () => handlerOf.get.call(node),
        set: (fn) => handlerOf.set.call(node, fn && ((e) => {
          fn(e);
          heard.blocks++;
          for (const v of e.outputBuffer.getChannelData(0)) heard.peak = Math.max(heard.peak, Math.abs(v));
        })),
      });
      return node;
    };` });
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads, { recursive: true });
  await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await open(page, '/?seed=1');
  const up = await waitCanvas(page, logoRef, 10000);
  check('page: the logo is up', up.ok, up.diff.text);

  // Whole factors: 640 x 480 twice over fits the page's 1400 x 1100 window, three times not.
  const size = await page.eval(`(() => { const r = document.getElementById('screen').getBoundingClientRect();
    return [r.width * devicePixelRatio, r.height * devicePixelRatio]; })()`);
  check('page: the canvas is shown at the largest whole factor that fits (2)', size[0] === 1280 && size[1] === 960,
    `shown at ${size[0]} x ${size[1]} device pixels`);

  // Sound: the device is made at the first key or click, and plays; a click is no key for
  // the game, so the logo stays.
  let st = await page.eval('tq.audio');
  check('page: no sound device before the first key or click', st === 'waiting', `tq.audio ${st}`);
  await page.send('Input.dispatchMouseEvent', { type: 'mousePressed', x: 5, y: 5, button: 'left', clickCount: 1 });
  await page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x: 5, y: 5, button: 'left', clickCount: 1 });
  await page.becomes(`tq.audio === 'running'`, { timeoutMs: 5000 });
  st = await page.eval('tq.audio');
  check('page: the first click starts the sound', st === 'running', `tq.audio ${st}`);
  // F12: the screen downloaded as a PNG, the very pixels of the canvas.
  await page.key('F12');
  const shot = path.join(downloads, 'tq0000.png');
  for (let i = 0; i < 100 && !fs.existsSync(shot); i++) await sleep(50);
  check('page: F12 downloads tq0000.png', fs.existsSync(shot), `files: ${fs.readdirSync(downloads).join(' ') || 'none'}`);
  if (fs.existsSync(shot)) {
    const d = diff(pngRgb(shot), logoRef);
    check('page: the screenshot holds the logo pixel for pixel', d.count === 0, d.text);
  }

  // Alt+Enter: full screen, and back.
  const altEnter = async () => {
    for (const type of ['rawKeyDown', 'keyUp'])
      await page.send('Input.dispatchKeyEvent', { type, modifiers: 1, code: 'Enter', key: 'Enter', windowsVirtualKeyCode: 13 });
  };
  await altEnter();
  const full = await page.becomes('document.fullscreenElement !== null', { timeoutMs: 3000 });
  check('page: Alt+Enter goes full screen', full, full ? 'full screen' : 'document.fullscreenElement stayed null');
  await altEnter();
  const back = await page.becomes('document.fullscreenElement === null', { timeoutMs: 3000 });
  check('page: Alt+Enter again leaves full screen', back, back ? 'in the page again' : 'still full screen');
  const still = diff(await canvasRgb(page), logoRef);
  check('page: the game took neither Alt+Enter as a key (the logo is still up)', still.count === 0, still.text);

  // The sound itself: the script processor takes -audio-buffer's default of 512 samples,
  // and the story's song (the logo has none) reaches Web Audio.
  await page.key('Enter');
  await page.becomes('heard.peak > 0.02', { timeoutMs: 5000 });
  const h = await page.eval('heard');
  check('page: the sound takes buffers of -audio-buffer\'s 512 samples', h.size === 512, `buffer of ${h.size}`);
  check('page: the story\'s song reaches Web Audio', h.blocks > 0 && h.peak > 0.02,
    `${h.blocks} buffers, loudest sample ${h.peak.toFixed(3)} (the native story's is 0.086)`);
  // The device takes its buffers at the output rate: 44,100 / 512 = 86.1 a second.
  const b0 = await page.eval('({ ms: performance.now(), blocks: heard.blocks })');
  await sleep(3000);
  const b1 = await page.eval('({ ms: performance.now(), blocks: heard.blocks })');
  const perSecond = ((b1.blocks - b0.blocks) * 1000) / (b1.ms - b0.ms);
  figure('sound buffers a second', `${perSecond.toFixed(1)} of 512 samples (44,100 / 512 = 86.1)`);
  check('page: the sound is filled at the output rate (86.1 buffers a second, within 5%)', Math.abs(perSecond / 86.13 - 1) <= 0.05,
    `${b1.blocks - b0.blocks} buffers in ${(b1.ms - b0.ms).toFixed(0)} ms`);

  await page.close();

  // The page losing the keyboard pauses play, as the window losing the focus does: the
  // worm set off towards the edge is still alive after long away (the panel's lives as the
  // native game's after `focus off`), and a key once back lets it go on and meet the edge.
  const lives = [616, 110, 639, 131];  // the panel's lives, x0 y0 x1 y1
  const livesDiff = (rgb, png) => diffInside(rgb, pngRgb(ref(png)), lives);
  const play = await browser.newPage();
  await open(play, '/?seed=1&nosound&warp=1');
  await waitTicks(play, 120);
  await play.key('Enter');  // the brief
  await waitTicks(play, 150);
  await play.key('Space');  // the worm sets off at the first key
  await waitTicks(play, 10);
  await play.eval(`window.dispatchEvent(new Event('blur'))`);
  await waitTicks(play, 400);
  const away = livesDiff(await canvasRgb(play), 'away.png');
  check('page: the page losing the keyboard pauses play (the worm lives on)', away.count === 0, away.text);
  await play.eval(`window.dispatchEvent(new Event('focus'))`);
  await waitTicks(play, 100);
  await play.key('Space');
  await waitTicks(play, 300);
  const died = livesDiff(await canvasRgb(play), 'died.png');
  check('page: back with the keyboard, a key goes on with play (the worm meets the edge)', died.count === 0, died.text);
  await play.close();

  // A browser without Web Audio: the game says, as the desktop's does without a sound
  // device, that the sound is disabled, and plays on silently after a key.
  const silent = await browser.newPage();
  await silent.send('Page.addScriptToEvaluateOnNewDocument', { source: 'delete window.AudioContext; delete window.webkitAudioContext;' });
  await open(silent, '/?seed=1');
  await silent.becomes(`tq.lines.some((l) => l.includes('sound will be disabled'))`, { timeoutMs: 10000 });
  let state = await pageState(silent);
  check('page: without Web Audio the game says the sound is disabled',
    state.lines.some((l) => l.includes('sound will be disabled')), JSON.stringify(state.lines.slice(-3)));
  // The start-up log on the canvas, line for line and pixel for pixel as the native game
  // draws it when its sound device cannot be opened.
  const log = await waitCanvas(silent, pngRgb(ref('nosound-log.png')), 5000);
  check('page: the start-up log is drawn as the native game draws it', log.ok, log.diff.text);
  await silent.key('Enter');
  const silentLogo = await waitCanvas(silent, logoRef, 10000);
  check('page: without Web Audio a key goes on to the logo', silentLogo.ok, silentLogo.diff.text);
  await silent.key('Enter');
  const story = await waitCanvas(silent, pngRgb(ref('story.png')), 5000);
  state = await pageState(silent);
  check('page: and the next to the story', story.ok && state.phase === 'running', `${story.diff.text}; phase ${state.phase}`);
  await silent.close();

  // Typed text in the game's code page: a Russian layout's letters reach the game as their
  // CP1251 bytes, on the keys where that layout has them (as -keylog shows them).
  const typed = await browser.newPage();
  await open(typed, '/?seed=1&nosound&keylog');
  await waitCanvas(typed, logoRef, 10000);
  for (const [code, letter, scan, byte] of [['Semicolon', 'ж', '27', 'E6'], ['KeyZ', 'я', '2C', 'FF'], ['Comma', 'Б', '33', 'C1']]) {
    const vk = letter.toUpperCase().codePointAt(0);
    await typed.send('Input.dispatchKeyEvent', { type: 'keyDown', code, key: letter, text: letter, unmodifiedText: letter, windowsVirtualKeyCode: vk });
    await typed.send('Input.dispatchKeyEvent', { type: 'keyUp', code, key: letter, windowsVirtualKeyCode: vk });
    const want = `keydown ${scan} char ${byte}`;
    const seen = await typed.becomes(`tq.lines.join(' ').includes(${JSON.stringify(want)})`, { timeoutMs: 3000 });
    const said = (await pageState(typed)).lines.filter((l) => /^(key|char)/.test(l)).slice(-3);
    check(`page: ${letter} typed on ${code} reaches the game as "${want}"`, seen, JSON.stringify(said));
  }
  await typed.close();

  // A browser without WebAssembly: a message on the page, no blank canvas alone.
  const old = await browser.newPage();
  await old.send('Page.addScriptToEvaluateOnNewDocument', { source: 'delete window.WebAssembly;' });
  await open(old, '/?seed=1');
  const os = await pageState(old);
  const body = await old.eval('document.body.innerText');
  check('page: without WebAssembly the page says so', os.phase === 'failed' && /WebAssembly/.test(os.message) && body.includes(os.message),
    `phase ${os.phase}, message ${JSON.stringify(os.message)}`);
  await old.close();
}

// ---- bad input and dropped files ------------------------------------------------------------
async function badInput(page) {
  // No game data.
  let st = await open(page, '/?data=/nothing.rhf');
  await page.becomes(`tq.phase === 'failed'`, { timeoutMs: 10000 });
  st = await pageState(page);
  check('bad: without the game data the page fails', st && st.phase === 'failed', `phase ${st && st.phase}`);
  check('bad: the message names tq.rhf', st && /tq\.rhf/.test(st.message || ''), `message ${JSON.stringify(st && st.message)}`);
  let body = await page.eval('document.body.innerText');
  check('bad: the message is shown on the page', !!(st && st.message && body.includes(st.message)),
    `page text ${JSON.stringify(body.slice(0, 300))}`);

  // A demo that is not there.
  await open(page, '/?demo=/nothing.tqd');
  await page.becomes(`tq.phase === 'failed'`, { timeoutMs: 10000 });
  st = await pageState(page);
  body = await page.eval('document.body.innerText');
  check('bad: a demo that is not there fails with a message on the page',
    st && st.phase === 'failed' && !!st.message && body.includes(st.message),
    `phase ${st && st.phase}, message ${JSON.stringify(st && st.message)}`);

  // A file that is no demo: the game refuses it as the native game does (its message, a
  // status other than 0), or the page does before it starts (phase failed).
  fs.writeFileSync(path.join(scratch, 'notademo.tqd'), 'not a demo at all\n');
  fs.writeFileSync(path.join(work, 'notademo.tqd'), 'not a demo at all\n');
  const nr = native(['-playdemo', path.join(work, 'notademo.tqd')]);
  const why = (/^tq: demo [^:]*: (.*)$/m.exec(nr.stderr) || [])[1];
  check('bad: the native game refuses a file that is no demo', nr.status !== 0 && !!why,
    `status ${nr.status}, ${JSON.stringify(nr.stderr.trim())}`);
  await open(page, '/?demo=/scratch/notademo.tqd');
  await page.becomes(`tq.phase === 'failed' || tq.phase === 'ended'`, { timeoutMs: 10000 });
  st = await pageState(page);
  body = await page.eval('document.body.innerText');
  const refused = st && (st.phase === 'failed' || (st.phase === 'ended' && st.exitStatus !== 0));
  check('bad: a file that is no demo is refused with the native message on the page',
    !!(refused && why && st.message.includes(why) && body.includes(st.message)),
    `phase ${st && st.phase}, exitStatus ${st && st.exitStatus}, message ${JSON.stringify(st && st.message)}, ` +
    `the native game says ${JSON.stringify(why)}`);

  // Dropped files, on the logo of a fresh start.
  const logoRef = pngRgb(ref('logo.png'));
  await open(page, '/?seed=1');
  const up = await waitCanvas(page, logoRef, 10000);
  check('bad: the logo is up for the dropped files', up.ok, up.diff.text);
  const drop = (name, text) => page.eval(`(() => {
    const dt = new DataTransfer();
    dt.items.add(new File([${JSON.stringify(text)}], ${JSON.stringify(name)}));
    document.dispatchEvent(new DragEvent('drop', {dataTransfer: dt, bubbles: true, cancelable: true}));
    return true;
  })()`);

  // Not a level script: the parser's message (as the native game words it for the same
  // text), and the game goes on.
  const notLevel = fs.readFileSync(ref('notlevel.txt'), 'utf8');
  const nativeErr = fs.readFileSync(ref('notlevel.err'), 'utf8');
  const m = /^! [^\n]*?, (line \d+: [^\n]*)$/m.exec(nativeErr);
  check('bad: the native game has a parser message for the broken level', !!m, JSON.stringify(nativeErr));
  await drop('my.txt', notLevel);
  await page.becomes(`tq.message !== '' && tq.phase === 'running'`, { timeoutMs: 8000 });
  st = await pageState(page);
  check('bad: a dropped file that is no level script shows the parser\'s message',
    !!(m && st.message && st.message.includes(m[1])),
    `message ${JSON.stringify(st.message)}, the native parser says ${JSON.stringify(m && m[1])}`);
  await sleep(300);
  st = await pageState(page);
  check('bad: the game keeps running after it', st.phase === 'running', `phase ${st.phase}`);
  const tl = new Timeline(page);
  await tl.key('Enter', 'Enter');
  await tl.wait(fadeTicks + 40);
  const story = await waitCanvas(page, pngRgb(ref('story.png')), 5000);
  check('bad: a key still works after it (Enter leads from the logo to the story)', story.ok, story.diff.text);

  // A level script of one's own: the game starts again at its first scene, its brief.
  const level = fs.readFileSync(ref('level.txt'), 'utf8');
  await drop('mine.txt', level);
  const brief = await waitCanvas(page, pngRgb(ref('brief.png')), 8000);
  st = await pageState(page);
  check('bad: a dropped level script starts its first scene (the brief equals the native one)', brief.ok,
    `${brief.diff.text}; phase ${st.phase}, message ${JSON.stringify(st.message)}`);
  const problems = pageProblems(page);
  if (problems) note(`the page reported: ${problems}`);
}

await main();
if (ownWork) fs.rmSync(work, { recursive: true, force: true });
if (failures.length) {
  console.log(`${failures.length} check(s) failed:`);
  for (const f of failures) console.log(`  ${f}`);
  process.exit(1);
}
console.log('all checks passed');
process.exit(0);
