import puppeteer from 'puppeteer-core';
const [prog, tailText] = [process.argv[2] || 'railfence', process.argv[3] || '\n7\n'];
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
const page = await browser.newPage();
await page.goto('file:///tmp/pg2/index.html');
await page.evaluate(() => window.firstResults);
const out = await page.evaluate(async (prog, tailText) => {
  const SIZE = 16 << 20, tail = new TextEncoder().encode(tailText);
  const bytes = new Uint8Array(SIZE + tail.length);
  for (let k = 0; k < SIZE; k++) bytes[k] = 97 + ((k * 7 + (k >> 5)) % 26);
  bytes.set(tail, SIZE);
  const rows = [];
  for (let i = 0; i < 6; i++) { const r = await window.runProgram(prog, { inputTxt: bytes }); rows.push(new TextDecoder().decode(r.stderr)); }
  return rows.join('');
}, prog, tailText.replace(/N/g, '\n'));
console.log(out);
await browser.close();
