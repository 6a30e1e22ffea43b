// The page's runProgram against the native program on the same 16 MiB
// input, in headless chromium: the two are timed in turn (native, page,
// native, page ...) for N pairs, at least 7, and the median ratio is the
// figure, with the smallest and largest beside it.
//
// Usage: node bench/web.mjs WEB_DIR NATIVE_BIN_DIR [--pairs N]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launchBrowser } from '../tests/web/browser.mjs';

const args = process.argv.slice(2);
const at = args.indexOf('--pairs');
const pairs = at >= 0 ? Number(args.splice(at, 2)[1]) : 7;
if (!(pairs >= 7)) {
  console.error(`bench/web.mjs: --pairs must be at least 7, not ${pairs}`);
  process.exit(1);
}
const [webDir, binDir] = args.map((p) => path.resolve(p));
const TARGET = 3;
const SIZE = 16 << 20;

// The same letters on both sides: made here for the native program and in
// the page for runProgram, by one rule.
function letter(k) {
  return 97 + ((k * 7 + (k >> 5)) % 26);
}
const CASES = [
  { name: 'caesar', inputTxt: '\n5\n' },
  { name: 'railfence', inputTxt: '\n7\n' },
  { name: 'playfair', inputTxt: '\nmonarchy\n' },
  { name: 'sha512', stdin: '' },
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

const browser = await launchBrowser();
let missed = 0;
try {
  const page = await browser.newPage();
  await page.goto(`file://${path.join(webDir, 'index.html')}`);
  await page.evaluate(() => window.firstResults);
  const firstResult = await page.evaluate(() => window.firstResultAt);
  console.log(`page load to the first result: ${firstResult.toFixed(0)} ms (target 1000)`);
  if (firstResult > 1000) missed += 1;

  await page.evaluate(`window.letter = ${letter}; window.SIZE = ${SIZE};`);
  for (const c of CASES) {
    await page.evaluate((c) => {
      const tail = new TextEncoder().encode(c.inputTxt ?? c.stdin);
      const bytes = new Uint8Array(window.SIZE + tail.length);
      for (let k = 0; k < window.SIZE; k++) bytes[k] = window.letter(k);
      bytes.set(tail, window.SIZE);
      window.benchInput = c.inputTxt !== undefined ? { inputTxt: bytes } : { stdin: bytes };
    }, c);
    const ratios = [], ours = [], theirs = [];
    for (let k = 0; k < pairs; k++) {
      const nativeSeconds = native(c);
      const webSeconds = await page.evaluate(async (name) => {
        const started = performance.now();
        const result = await window.runProgram(name, window.benchInput);
        if (result.status !== 0) throw new Error(`${name} failed in the page`);
        return (performance.now() - started) / 1000;
      }, c.name);
      ratios.push(webSeconds / nativeSeconds);
      ours.push(webSeconds);
      theirs.push(nativeSeconds);
    }
    const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    const ratio = median(ratios);
    const verdict = ratio <= TARGET;
    if (!verdict) missed += 1;
    console.log(`${c.name.padEnd(10)} page ${median(ours).toFixed(3)}s vs native ${median(theirs).toFixed(3)}s  ` +
      `ratio ${ratio.toFixed(2)} (min ${Math.min(...ratios).toFixed(2)}, max ${Math.max(...ratios).toFixed(2)}; ` +
      `target ${TARGET})${verdict ? '  ok' : '  OVER TARGET'}`);
  }
} finally {
  await browser.close();
  fs.rmSync(scratch, { recursive: true, force: true });
}
process.exit(missed === 0 ? 0 : 1);
