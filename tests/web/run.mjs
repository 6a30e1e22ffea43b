// The browser page in Debian's chromium, headless: window.runProgram gives
// the native programs' bytes and status on a table of cases, the interface
// shows what the function gives, a 16 MiB input.txt runs while the page
// stays responsive, and nothing goes wrong on the page. A screenshot of
// each program is left in build-web/ for a person to look at.
//
// Usage: node tests/web/run.mjs WEB_DIR NATIVE_BIN_DIR
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser } from './browser.mjs';

const [webDir, binDir] = process.argv.slice(2).map((p) => path.resolve(p));
const PROGRAMS = ['caesar', 'vigenere', 'railfence', 'playfair', 'playfair_enc', 'sha512', 'dh_exchange'];
const bytes = (text) => Buffer.from(text, 'latin1');
const file = (text) => ({ inputTxt: bytes(text) });
const console_ = (text) => ({ stdin: bytes(text) });
const high = Buffer.from(Array.from({ length: 128 }, (_, k) => 0x80 + k)).toString('latin1');

// [program, case, input]: the input is input.txt (absent: none) or standard input.
const CASES = [
  ['caesar', 'UpperCaseAndPunctuation', file('Hello, World! 123\n3\n')],
  ['caesar', 'HighBytes', file(`a${high}z\n5\n`)],
  ['caesar', 'CrLf', file('meet me\r\n3\r\n')],
  ['caesar', 'NulByte', file('a\0b\n1\n')],
  ['caesar', 'EmptyInput', file('')],
  ['caesar', 'NoInputTxt', {}],
  ['caesar', 'MissingKey', file('abc\n')],
  ['caesar', 'KeyNotANumber', file('abc\nthree\n')],
  ['caesar', 'KeyOutOfRange', file('abc\n99999999999\n')],
  ['vigenere', 'UpperCaseAndPunctuation', file('Attack, at Dawn!\nLeMoN\n')],
  ['vigenere', 'HighBytes', file(`x${high}\nkey\n`)],
  ['vigenere', 'CrLf', file('attack at dawn\r\nlemon\r\n')],
  ['vigenere', 'EmptyInput', file('')],
  ['vigenere', 'NoInputTxt', {}],
  ['vigenere', 'KeyWithADigit', file('abc\nlem0n\n')],
  ['vigenere', 'MissingKey', file('abc\n   \n')],
  ['railfence', 'UpperCaseAndPunctuation', file('We Are Discovered! Flee at once.\n3\n')],
  ['railfence', 'HighBytes', file(`${high}\n4\n`)],
  ['railfence', 'CrLf', file('we are discovered\r\n3\r\n')],
  ['railfence', 'EmptyInput', file('')],
  ['railfence', 'NoInputTxt', {}],
  ['railfence', 'NoRails', file('abc\n0\n')],
  ['railfence', 'KeyNotANumber', file('abc\nx\n')],
  ['playfair', 'UpperCaseAndPunctuation', file('Hide the Gold, in the Tree-Stump!\nPlayfair\n')],
  ['playfair', 'HighBytes', file(`ab${high}cd\nkey\n`)],
  ['playfair', 'CrLf', file('balloon\r\nmonarchy\r\n')],
  ['playfair', 'EmptyInput', file('')],
  ['playfair', 'NoInputTxt', {}],
  ['playfair', 'KeyWithoutLetter', file('abc\n123\n')],
  ['playfair', 'MissingKey', file('abc\n')],
  ['playfair_enc', 'UpperCaseAndPunctuation', console_('MonArchy In-Stru-Ments!\n')],
  ['playfair_enc', 'HighBytes', console_(`key ab${high}\n`)],
  ['playfair_enc', 'CrLf', console_('monarchy\r\ninstruments\r\n')],
  ['playfair_enc', 'EmptyInput', console_('')],
  ['sha512', 'Abc', console_('abc')],
  ['sha512', 'HighBytes', console_(`${high.slice(0, 8)}`)],
  ['sha512', 'CrLf', console_('abc\r\n')],
  ['sha512', 'EmptyInput', console_('')],
  ['sha512', 'NulByte', console_('a\0b')],
  ['sha512', 'MoreOnTheLine', console_('hello world\n')],
  ['dh_exchange', 'Example', console_('6 15\n23 5\n')],
  ['dh_exchange', 'CrLf', console_('6 15\r\n23 5\r\n')],
  ['dh_exchange', 'EmptyInput', console_('')],
  ['dh_exchange', 'NotANumber', console_('five 3 23 5')],
  ['dh_exchange', 'OutOfRange', console_('3 4 99999999999 5')],
  ['dh_exchange', 'Negative', console_('-3 4 23 5')],
  ['dh_exchange', 'PrimeBelowTwo', console_('3 4 1 5')],
  ['dh_exchange', 'NotAPrime', console_('3 4 15 5')],
  ['dh_exchange', 'NotAPrimitiveRoot', console_('3 4 23 2')],
];

// The native program in a fresh folder, as the end-to-end tests run it.
function runNative(name, { inputTxt, stdin }) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'web-test-'));
  if (inputTxt) fs.writeFileSync(path.join(folder, 'input.txt'), inputTxt);
  const run = spawnSync(path.join(binDir, name), [], { cwd: folder, input: stdin || Buffer.alloc(0) });
  const outputPath = path.join(folder, 'output.txt');
  const outputTxt = fs.existsSync(outputPath) ? fs.readFileSync(outputPath) : null;
  fs.rmSync(folder, { recursive: true, force: true });
  return { status: run.status, stdout: run.stdout, stderr: run.stderr, outputTxt };
}

// How the page shows bytes: printable ASCII, line feeds and tabs as they
// are, every other byte as \xHH.
function shown(buffer) {
  let out = '';
  for (const b of buffer) out += (b >= 0x20 && b < 0x7f) || b === 0x0a || b === 0x09 ? String.fromCharCode(b) : `\\x${b.toString(16).padStart(2, '0')}`;
  return out;
}

let failures = 0;
function check(label, ok, detail = '') {
  if (!ok) {
    failures += 1;
    console.log(`FAIL ${label}${detail ? `: ${detail}` : ''}`);
  }
}
const same = (a, b) => (a === null || b === null ? a === b : Buffer.compare(Buffer.from(a), Buffer.from(b)) === 0);

const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') problems.push(`console ${message.type()}: ${message.text()}`);
  });
  page.on('request', (request) => {
    if (!/^(file|blob|data):/.test(request.url())) problems.push(`network request: ${request.url()}`);
  });
  await page.goto(`file://${path.join(webDir, 'index.html')}`);
  await page.evaluate(() => window.firstResults);
  const firstResult = await page.evaluate(() => window.firstResultAt);
  console.log(`page load to the first result: ${firstResult.toFixed(0)} ms`);

  // The function gives the native bytes.
  for (const [name, label, input] of CASES) {
    const native = runNative(name, input);
    const web = await page.evaluate(async (name, inputTxt, stdin) => {
      const r = await window.runProgram(name, {
        inputTxt: inputTxt && new Uint8Array(inputTxt), stdin: stdin && new Uint8Array(stdin) });
      return { status: r.status, stdout: [...r.stdout], stderr: [...r.stderr], outputTxt: r.outputTxt && [...r.outputTxt] };
    }, name, input.inputTxt && [...input.inputTxt], input.stdin && [...input.stdin]);
    const what = `${name} ${label}`;
    check(`${what}: status`, web.status === native.status, `${web.status} vs ${native.status}`);
    check(`${what}: standard output`, same(web.stdout, native.stdout), JSON.stringify(shown(Buffer.from(web.stdout))));
    check(`${what}: standard error`, same(web.stderr, native.stderr), JSON.stringify(shown(Buffer.from(web.stderr))));
    check(`${what}: output.txt`, same(web.outputTxt, native.outputTxt));
  }
  console.log(`${CASES.length} cases compared with the native programs`);

  // Each section: the fields, Run and the picture show what the function gives.
  for (const name of PROGRAMS) {
    await page.click(`#tab-${name}`);
    const panel = `#panel-${name}`;
    const firstField = await page.$(`${panel} input[type=text]`);
    await firstField.click({ clickCount: 3 });
    await firstField.type(name === 'dh_exchange' ? '7' : 'Zebra');
    await page.click(`${panel} button[type=submit]`);
    await page.waitForFunction((panel) => /Exit status/.test(document.querySelector(`${panel} .status`).textContent) &&
      !/Running/.test(document.querySelector(`${panel} .status`).textContent), {}, panel);
    const { shownOutput, input, pictureItems } = await page.evaluate((name, panel) => {
      const input = window.sections[name].input();
      return {
        shownOutput: document.querySelector(`${panel} .output`).textContent,
        input: { inputTxt: input.inputTxt && [...input.inputTxt], stdin: input.stdin && [...input.stdin] },
        pictureItems: document.querySelector(`${panel} .picture`).childElementCount,
      };
    }, name, panel);
    const native = runNative(name, { inputTxt: input.inputTxt && Buffer.from(input.inputTxt), stdin: input.stdin && Buffer.from(input.stdin) });
    const expected = shown(native.outputTxt || native.stdout);
    check(`${name}: the page shows the program's output`, shownOutput === expected, JSON.stringify(shownOutput));
    check(`${name}: the picture is drawn`, pictureItems > 0);
    await page.screenshot({ path: path.join(webDir, `screenshot-${name}.png`), fullPage: true });
  }

  // A failed run: the error line beside its field, the input kept as typed.
  await page.click('#tab-caesar');
  await page.evaluate(() => {
    document.getElementById('caesar-key').value = 'three';
  });
  await page.click('#panel-caesar button[type=submit]');
  await page.waitForFunction(() => document.getElementById('caesar-key-error').textContent !== '');
  const failed = await page.evaluate(() => ({
    error: document.getElementById('caesar-key-error').textContent,
    key: document.getElementById('caesar-key').value,
    status: document.querySelector('#panel-caesar .status').textContent,
  }));
  check('an error line stands beside the key', failed.error === 'caesar: key "three" is not a number', failed.error);
  check('the key stays as typed', failed.key === 'three');
  check('the status is shown', /Exit status 1/.test(failed.status), failed.status);
  await page.screenshot({ path: path.join(webDir, 'screenshot-error.png'), fullPage: true });

  // A 16 MiB input.txt chosen from disk runs in the worker; the page answers meanwhile.
  const big = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'web-test-big-')), 'input.txt');
  const text = Buffer.alloc(16 << 20);
  for (let k = 0; k < text.length; k++) text[k] = 97 + (k * 7 + (k >> 5)) % 26;
  fs.writeFileSync(big, Buffer.concat([text, Buffer.from('\n5\n')]));
  const chooser = await page.$('#caesar-file');
  await chooser.uploadFile(big);
  await page.waitForFunction(() => document.getElementById('caesar-text').disabled);
  await page.click('#panel-caesar button[type=submit]');
  const started = Date.now();
  let slowest = 0;
  while (await page.evaluate(() => /Running/.test(document.querySelector('#panel-caesar .status').textContent))) {
    const asked = Date.now();
    await page.evaluate(() => 1);
    slowest = Math.max(slowest, Date.now() - asked);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  const bigOutput = await page.evaluate(() => window.sections.caesar.lastOutput.length);
  console.log(`16 MiB input.txt: ${Date.now() - started} ms; the page answered within ${slowest} ms throughout`);
  check('16 MiB: the whole output.txt came back', bigOutput === runNative('caesar', { inputTxt: fs.readFileSync(big) }).outputTxt.length);
  check('16 MiB: the page stayed responsive', slowest < 250, `${slowest} ms`);
  fs.rmSync(path.dirname(big), { recursive: true, force: true });

  for (const problem of problems) check(problem, false);
} finally {
  await browser.close();
}

const size = ['index.html', 'app.js', 'style.css', ...fs.readdirSync(path.join(webDir, 'bin')).filter((f) => f.endsWith('.js')).map((f) => `bin/${f}`)]
  .reduce((sum, f) => sum + fs.statSync(path.join(webDir, f)).size, 0);
console.log(`the page's files: ${(size / 1e6).toFixed(2)} MB`);
check('the page is at most 1.5 MB', size <= 1.5e6, `${size} bytes`);

console.log(failures === 0 ? 'web: all checks passed' : `web: ${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
