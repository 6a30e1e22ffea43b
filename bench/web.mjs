// The page against the browser's own floor, in headless chromium.
//
// For each case on a 16 MiB input, runProgram and the floor are timed in
// turn (page, floor, page, floor ...) for N pairs, at least 7: the floor is
// writing as many bytes as the run wrote into fresh memory in the same
// worker, which is what any run must at least do in a browser (the native
// program's time is beside it for a sense of scale). The median ratio is
// the figure, with the smallest and largest beside it. Then the time from
// loading the page to its first result.
//
// Then codebreaker's attacks in the page (its worker, one search at a time)
// against the native program on the same cipher text with the same seed,
// in turn for N pairs: the same answer, and the median time ratio.
//
// With --big, a 600 MiB input.txt chosen in the Caesar tab as a learner
// would: how long the page takes to answer at worst while it runs, how long
// the picture takes after the result, and the browser's peak memory (all
// its processes) against the input's size.
//
// Usage: node bench/web.mjs WEB_DIR NATIVE_BIN_DIR [--pairs N] [--big]
import { execFile, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launchBrowser } from '../tests/web/browser.mjs';
import { plainCommonWords } from '../tests/web/words.mjs';

const args = process.argv.slice(2);
const at = args.indexOf('--pairs');
const pairs = at >= 0 ? Number(args.splice(at, 2)[1]) : 7;
const bigAt = args.indexOf('--big');
const big = bigAt >= 0 && args.splice(bigAt, 1).length > 0;
if (!(pairs >= 7)) {
  console.error(`bench/web.mjs: --pairs must be at least 7, not ${pairs}`);
  process.exit(1);
}
const [webDir, binDir] = args.map((p) => path.resolve(p));
const TARGET = 1.3;         // runProgram against the floor
const LOAD_TARGET = 600;    // ms from loading the page to its first result
const GUESS_TARGET = 0.2;  // the page's guesses a second against the console's on one core
const BREAK_TARGET = 2;    // an attack in the page against codebreaker at the console
const SIZE = 16 << 20;
const BIG = 600 << 20;

// The same letters on both sides: made here for the native program and in
// the page for runProgram, by one rule.
function letter(k) {
  return 97 + ((k * 7 + (k >> 5)) % 26);
}
const CASES = [
  { name: 'caesar', inputTxt: '\n5\n' },
  { name: 'railfence', inputTxt: '\n7\n' },
  { name: 'playfair', inputTxt: '\nmonarchy\n' },
  // The digest reads 16 MiB from standard input and writes 150 bytes: no
  // output to measure a floor by, so it is timed against the native program
  // instead, for information.
  { name: 'sha512', stdin: '', againstNative: true },
];

const scratch = fs.mkdtempSync(path.join(fs.existsSync('/dev/shm') ? '/dev/shm' : os.tmpdir(), 'bench-web-'));
const text = Buffer.alloc(SIZE);
for (let k = 0; k < SIZE; k++) text[k] = letter(k);

function native(c) {
  const input = Buffer.concat([text, Buffer.from(c.inputTxt ?? c.stdin)]);
  if (c.inputTxt !== undefined) fs.writeFileSync(path.join(scratch, 'input.txt'), input);
  else fs.writeFileSync(path.join(scratch, 'stdin'), input);
  const stdin = c.stdin !== undefined ? fs.openSync(path.join(scratch, 'stdin'), 'r') : 'ignore';
  const started = process.hrtime.bigint();
  const run = spawnSync(path.join(binDir, c.name), [], { cwd: scratch, stdio: [stdin, 'ignore', 'inherit'] });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  if (typeof stdin === 'number') fs.closeSync(stdin);
  if (run.status !== 0) throw new Error(`${c.name} failed`);
  return seconds;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const spread = (xs) => `min ${Math.min(...xs).toFixed(2)}, max ${Math.max(...xs).toFixed(2)}`;

// The memory of a process and all its children, two ways: the sum of their
// resident sizes (which counts a page shared by several processes, such as
// the browser's own code, once in each) and the sum of their proportional
// sizes (each shared page split among its sharers, so that the sum is the
// memory the browser takes from the machine). Read without blocking: the
// kernel takes tens of milliseconds to sum up a large process, and this
// script meanwhile times how fast the page answers.
const runFile = (command, args) => new Promise((resolve, reject) => {
  execFile(command, args, { encoding: 'utf8' }, (error, stdout) => (error ? reject(error) : resolve(stdout)));
});
async function treeMemory(root) {
  const ps = (await runFile('ps', ['-e', '-o', 'pid=,ppid=,rss='])).trim().split('\n')
    .map((line) => line.trim().split(/\s+/).map(Number));
  const inTree = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of ps) if (inTree.has(ppid) && !inTree.has(pid)) grew = inTree.add(pid);
  }
  const proportional = async (pid) => {
    try {
      const line = (await fs.promises.readFile(`/proc/${pid}/smaps_rollup`, 'utf8')).match(/^Pss:\s+(\d+) kB/m);
      return line ? Number(line[1]) * 1024 : 0;
    } catch {
      return 0;  // gone since ps looked
    }
  };
  const tree = ps.filter(([pid]) => inTree.has(pid));
  const sizes = await Promise.all(tree.map(([pid]) => proportional(pid)));
  return { rss: tree.reduce((sum, [, , rss]) => sum + rss * 1024, 0), pss: sizes.reduce((sum, size) => sum + size, 0) };
}

const browser = await launchBrowser();
let missed = 0;
try {
  const page = await browser.newPage();
  const loads = [];
  for (let k = 0; k < 7; k++) {
    await page.goto('about:blank');
    await page.goto(`file://${path.join(webDir, 'index.html')}`);
    await page.evaluate(() => window.firstResults);
    loads.push(await page.evaluate(() => window.firstResultAt));
  }
  const load = median(loads);
  console.log(`page load to the first result: median ${load.toFixed(0)} ms of 7 loads (${Math.min(...loads).toFixed(0)}–${Math.max(...loads).toFixed(0)}; target ${LOAD_TARGET})` +
    (load <= LOAD_TARGET ? '  ok' : '  OVER TARGET'));
  if (load > LOAD_TARGET) missed += 1;

  await page.evaluate(`window.letter = ${letter}; window.SIZE = ${SIZE};`);
  for (const c of CASES) {
    await page.evaluate((c) => {
      const tail = new TextEncoder().encode(c.inputTxt ?? c.stdin);
      const bytes = new Uint8Array(window.SIZE + tail.length);
      for (let k = 0; k < window.SIZE; k++) bytes[k] = window.letter(k);
      bytes.set(tail, window.SIZE);
      window.benchInput = c.inputTxt !== undefined ? { inputTxt: bytes } : { stdin: bytes };
    }, c);
    const ratios = [], ours = [], floors = [], natives = [];
    for (let k = 0; k < pairs; k++) {
      const { run, written } = await page.evaluate(async (name) => {
        const started = performance.now();
        const result = await window.runProgram(name, window.benchInput);
        if (result.status !== 0) throw new Error(`${name} failed in the page`);
        const run = (performance.now() - started) / 1000;
        return { run, written: result.stdout.length + result.stderr.length + (result.outputTxt ? result.outputTxt.length : 0) };
      }, c.name);
      const floor = await page.evaluate(async (size) => {
        const started = performance.now();
        await window.floorOf(size);
        return (performance.now() - started) / 1000;
      }, written);
      natives.push(native(c));
      ratios.push(run / (c.againstNative ? natives[k] : floor));
      ours.push(run);
      floors.push(floor);
    }
    const ratio = median(ratios);
    if (c.againstNative) {
      console.log(`${c.name.padEnd(10)} page ${median(ours).toFixed(3)}s vs native ${median(natives).toFixed(3)}s: ` +
        `ratio ${ratio.toFixed(2)} (${spread(ratios)}; no target: its output is too small for a floor)`);
      continue;
    }
    const verdict = ratio <= TARGET;
    if (!verdict) missed += 1;
    console.log(`${c.name.padEnd(10)} page ${median(ours).toFixed(3)}s vs floor ${median(floors).toFixed(3)}s: ` +
      `ratio ${ratio.toFixed(2)} (${spread(ratios)}; target ${TARGET})${verdict ? '  ok' : '  OVER TARGET'}; native ${median(natives).toFixed(3)}s`);
  }

  // The attacks: cipher texts made by the programs themselves, from prose
  // that the English statistics were not made from.
  const prose = fs.readFileSync('/usr/share/common-licenses/GPL-3', 'latin1').split('\n').slice(60, 140).join(' ')
    .replace(/[^A-Za-z ]+/g, ' ').replace(/ +/g, ' ');
  const letters = (n) => {
    let out = '', count = 0;
    for (const c of prose) {
      if (count === n) break;
      out += c;
      if (c !== ' ') count += 1;
    }
    return out;
  };
  // A Playfair key word falls to the list; a random square (25 letters in
  // an order of no word) only to the search, which the page runs on as many
  // workers as codebreaker is given threads here.
  const ATTACKS = [
    ['caesar', letters(2000), '17'], ['vigenere', letters(2000), 'harbour'], ['railfence', letters(2000), '9'],
    ['playfair', letters(150), 'quickbrown'], ['playfair', letters(100), 'vnfkgoytdxqzmwlaeprbshcui'],
  ];
  const searchers = await page.evaluate(() => Math.max(1, Math.min(navigator.hardwareConcurrency || 1, 8)));
  for (const [name, text, key] of ATTACKS) {
    fs.writeFileSync(path.join(scratch, 'input.txt'), `${text}\n${key}\n`);
    spawnSync(path.join(binDir, name), [], { cwd: scratch, stdio: 'ignore' });
    const outputTxt = fs.readFileSync(path.join(scratch, 'output.txt'));
    const ratios = [], ours = [], theirs = [];
    let same = true;
    for (let k = 0; k < pairs; k++) {
      const started = process.hrtime.bigint();
      const run = spawnSync(path.join(binDir, 'codebreaker'), [name, ...(name === 'playfair' ? ['--threads', String(searchers)] : [])], { input: outputTxt });
      theirs.push(Number(process.hrtime.bigint() - started) / 1e9);
      // From "key: " on: a Playfair key word is followed by its square.
      const lines = run.stdout.toString('latin1').split('\n');
      const native = lines.slice(lines.findIndex((l) => l.startsWith('key: ')), -1).join('\n');
      const page_ = await page.evaluate(async (name, bytes) => {
        const started = performance.now();
        const r = await window.breakWith({ kind: 'cipher', name, input: new Uint8Array(bytes), top: 5, seed: 1 });
        const seconds = (performance.now() - started) / 1000;
        return { seconds, final: `${r.keyLines}plain text: ${String.fromCharCode(...r.plain)}` };
      }, name, [...outputTxt]);
      ours.push(page_.seconds);
      ratios.push(page_.seconds / theirs[k]);
      same = same && page_.final === native;
    }
    const ratio = median(ratios);
    const verdict = same && ratio <= BREAK_TARGET;
    if (!verdict) missed += 1;
    console.log(`break ${(name === 'playfair' && key.length === 25 ? 'playfair, a random square,' : name).padEnd(9)} page ${median(ours).toFixed(3)}s vs codebreaker ${median(theirs).toFixed(3)}s: ratio ` +
      `${ratio.toFixed(2)} (${spread(ratios)}; target ${BREAK_TARGET}); ${same ? 'the same answer' : 'A DIFFERENT ANSWER'}` +
      `${verdict ? '  ok' : '  OVER TARGET'}`);
  }

  // The guesser of hashed words on the page's list, against the console
  // program on the same list on one core: a word that the list and its
  // rules miss, found early among the short words.
  {
    const hashed = spawnSync(path.join(binDir, 'sha512'), [], { input: 'qzx\n' }).stdout.toString().trim().split('\n').pop();
    const list = plainCommonWords();
    const ratios = [];
    let same = true;
    for (let k = 0; k < pairs; k++) {
      const started = process.hrtime.bigint();
      const run = spawnSync(path.join(binDir, 'codebreaker'), ['sha512', '--threads', '1', '--words', list, '--longest', '5', hashed]);
      const seconds = Number(process.hrtime.bigint() - started) / 1e9;
      const guesses = Number(run.stdout.toString().match(/guesses: ([0-9,]+)/)[1].replace(/,/g, ''));
      const page_ = await page.evaluate(async (digest) => {
        const started = performance.now();
        const r = await window.breakWith({ kind: 'guess', digest });
        return { seconds: (performance.now() - started) / 1000, guesses: r.guesses, word: r.word && String.fromCharCode(...r.word) };
      }, hashed);
      same = same && page_.word === 'qzx' && /word: qzx/.test(run.stdout.toString());
      ratios.push((page_.guesses / page_.seconds) / (guesses / seconds));
    }
    const ratio = median(ratios);
    const verdict = same && ratio >= GUESS_TARGET;
    if (!verdict) missed += 1;
    console.log(`guess sha512: page's rate ${ratio.toFixed(2)}x codebreaker's on one core (${spread(ratios)}; target ${GUESS_TARGET}x); ` +
      `${same ? 'the same word' : 'A DIFFERENT ANSWER'}${verdict ? '  ok' : '  UNDER TARGET'}`);
  }

  if (big) {
    const file = path.join(scratch, 'input.txt');
    const out = fs.openSync(file, 'w');
    for (let written = 0; written < BIG; written += SIZE) fs.writeSync(out, text);
    fs.writeSync(out, '\n5\n');
    fs.closeSync(out);
    const pid = browser.process().pid;
    let peak = (await treeMemory(pid)).rss, peakPss = 0, sampling = false;
    const sampler = setInterval(async () => {
      if (sampling) return;  // the last reading is not done yet
      sampling = true;
      const now = await treeMemory(pid);
      peak = Math.max(peak, now.rss);
      peakPss = Math.max(peakPss, now.pss);
      sampling = false;
    }, 100);
    await page.goto('about:blank');
    await page.goto(`file://${path.join(webDir, 'index.html')}`);
    await page.evaluate(() => window.firstResults);
    const before = (await treeMemory(pid)).rss;
    const started = Date.now();
    await (await page.$('#caesar-file')).uploadFile(file);
    let slowest = 0, resultAt = 0;
    for (;;) {
      const asked = Date.now();
      const state = await page.evaluate(() => [document.querySelector('#panel-caesar .status').textContent,
        document.querySelector('#panel-caesar .picture').textContent]);
      slowest = Math.max(slowest, Date.now() - asked);
      if (!resultAt && /Exit status/.test(state[0])) resultAt = Date.now();
      if (resultAt && !/Drawing/.test(state[1])) break;
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    const pictureAfter = Date.now() - resultAt;
    await new Promise((resolve) => setTimeout(resolve, 500));
    clearInterval(sampler);
    const times = (peak / (BIG + 3)).toFixed(1);
    console.log(`600 MiB input.txt: result after ${((resultAt - started) / 1000).toFixed(1)} s; the page answered within ${slowest} ms ` +
      `throughout (target 100)${slowest <= 100 ? '  ok' : '  OVER TARGET'}; the picture ${pictureAfter} ms after the result (target 1000)` +
      `${pictureAfter <= 1000 ? '  ok' : '  OVER TARGET'}; the browser's peak memory ${(peak / 2 ** 30).toFixed(2)} GiB, ${times}x the input ` +
      `(target 6; ${(before / 2 ** 30).toFixed(2)} GiB before)${peak <= 6 * BIG ? '  ok' : '  OVER TARGET'}; ` +
      `proportional set size at its peak ${(peakPss / 2 ** 30).toFixed(2)} GiB, ${(peakPss / (BIG + 3)).toFixed(1)}x (for information)`);
    missed += (slowest > 100) + (pictureAfter > 1000) + (peak > 6 * BIG);
  }
} finally {
  await browser.close();
  fs.rmSync(scratch, { recursive: true, force: true });
}
process.exit(missed === 0 ? 0 : 1);
