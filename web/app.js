// The page: one section per program, each run by the program itself (its
// WebAssembly module, in a worker so that the page stays responsive), and
// a picture of what the program's own functions did. Nothing here enciphers;
// this file only moves bytes and draws.
'use strict';

const PROGRAMS = ['caesar', 'vigenere', 'railfence', 'playfair', 'playfair_enc', 'sha512', 'dh_exchange'];

// ---------------------------------------------------------------------------
// The worker. Its source is sent to a worker as text, together with the
// programs' modules, so it must stand alone.

function workerMain() {
  let pictureModule = null;
  // The programs' memory, made once and zeroed before every run: a run is as
  // fresh as a new process, without the cost of touching new memory.
  const memory = new WebAssembly.Memory({ initial: 256, maximum: 32768 });
  let memoryUsed = false;  // new memory is zero already

  // A file that keeps what a program writes in one buffer, made as large as
  // the run is likely to need: a large output is copied once, straight out
  // of the program's memory, and never grown piece by piece.
  function sink(FS, path, number, expected) {
    const kept = { bytes: new Uint8Array(expected), used: 0, opened: false };
    const device = FS.makedev(64, number);
    FS.registerDevice(device, {
      open() {
        kept.opened = true;
      },
      write(stream, buffer, offset, length) {
        if (kept.used + length > kept.bytes.length) {
          const grown = new Uint8Array(Math.max(2 * kept.bytes.length, kept.used + length));
          grown.set(kept.bytes.subarray(0, kept.used));
          kept.bytes = grown;
        }
        kept.bytes.set(buffer.subarray(offset, offset + length), kept.used);
        kept.used += length;
        return length;
      },
    });
    FS.mkdev(path, 0o666, device);
    return kept;
  }

  // One run of a program, as at a console: a fresh module, a fresh folder
  // with input.txt if there is one, and the standard streams on files, so
  // that every byte goes through as it is.
  async function run(name, inputTxt, stdin) {
    if (memoryUsed) new Uint8Array(memory.buffer).fill(0);
    memoryUsed = true;
    const module = await self['program_' + name]({
      noInitialRun: true, wasmMemory: memory, print() {}, printErr() {}, quit(status, exit) { throw exit; } });
    const FS = module.FS;
    FS.mkdir('/work');
    FS.chdir('/work');
    const inputSize = (inputTxt ? inputTxt.length : 0) + (stdin ? stdin.length : 0);
    if (inputTxt) FS.writeFile('/work/input.txt', inputTxt, { canOwn: true });
    FS.writeFile('/stdin', stdin || new Uint8Array(0), { canOwn: true });
    const output = sink(FS, '/work/output.txt', 0, inputTxt ? 3 * inputTxt.length + 4096 : 0);
    const stdout = sink(FS, '/stdout', 1, inputTxt ? 0 : 2 * inputSize + 4096);
    const stderr = sink(FS, '/stderr', 2, 256);
    for (const fd of [0, 1, 2]) FS.close(FS.getStream(fd));
    FS.open('/stdin', 'r');   // takes descriptor 0, the lowest free one
    FS.open('/stdout', 'w');  // 1
    FS.open('/stderr', 'w');  // 2
    const status = module.callMain([]);
    const bytes = (kept) => kept.bytes.subarray(0, kept.used);
    return { status, stdout: bytes(stdout), stderr: bytes(stderr), outputTxt: output.opened ? bytes(output) : null };
  }

  async function picture(name, bytes) {
    if (!pictureModule) pictureModule = await self.pictures();
    return pictureModule[name](bytes);
  }

  // One request at a time: runs share the memory.
  let queue = Promise.resolve();
  self.onmessage = (event) => {
    queue = queue.then(() => handle(event.data));
  };

  // The input comes in its own arrays, or in the page's carrier, which goes
  // back with the result.
  async function handle({ id, kind, name, inputTxt, stdin, carrier, inputLength, stdinLength }) {
    if (carrier) {
      inputTxt = inputLength >= 0 ? new Uint8Array(carrier, 0, inputLength) : undefined;
      stdin = stdinLength >= 0 ? new Uint8Array(carrier, Math.max(inputLength, 0), stdinLength) : undefined;
    }
    const home = carrier ? [carrier] : [];
    try {
      const result = kind === 'run' ? await run(name, inputTxt, stdin) : await picture(name, inputTxt || stdin);
      // A run's bytes are handed over, not copied: output.txt may be large.
      const moved = kind === 'run' ? [result.stdout, result.stderr, result.outputTxt].filter(Boolean).map((b) => b.buffer) : [];
      self.postMessage({ id, result, carrier }, moved.concat(home));
    } catch (error) {
      self.postMessage({ id, error: String(error && error.stack || error), carrier }, home);
    }
  }
}

// The worker is made from text, as a page opened from disk may not start a
// worker from a file: the modules' factories and workerMain, as source.
function startWorker() {
  const parts = ['var _scriptDir;\n'];
  for (const name of PROGRAMS) parts.push(`var program_${name} = (${window['program_' + name]});\n`);
  parts.push(`var pictures = (${window.pictures});\n(${workerMain})();\n`);
  return new Worker(URL.createObjectURL(new Blob(parts, { type: 'text/javascript' })));
}

const worker = startWorker();
const waiting = new Map();
let nextId = 0;
// A buffer that carries a run's input to the worker and comes back with the
// result. Handing an array to a worker otherwise copies it into memory that
// is new each time, and touching new memory costs more than the copy
// itself; the carrier is new only the first time, or when it grows.
let carrier = new ArrayBuffer(0);  // null while the worker has it

worker.onmessage = (event) => {
  const { id, result, error } = event.data;
  if (event.data.carrier) carrier = event.data.carrier;
  const { resolve, reject } = waiting.get(id);
  waiting.delete(id);
  if (error) reject(new Error(error));
  else resolve(result);
};

function ask(message, transfer = []) {
  const id = nextId++;
  return new Promise((resolve, reject) => {
    waiting.set(id, { resolve, reject });
    worker.postMessage({ id, ...message }, transfer);
  });
}

// Runs a program as at a console: { status, stdout, stderr, outputTxt }. The
// input goes in the carrier when it is at home, or else as it is.
window.runProgram = (name, { inputTxt, stdin } = {}) => {
  if (!PROGRAMS.includes(name)) return Promise.reject(new Error(`no program named ${name}`));
  if (carrier === null) return ask({ kind: 'run', name, inputTxt, stdin });
  const inputLength = inputTxt ? inputTxt.length : -1;
  const stdinLength = stdin ? stdin.length : -1;
  const size = Math.max(inputLength, 0) + Math.max(stdinLength, 0);
  if (carrier.byteLength < size) carrier = new ArrayBuffer(size);
  const bytes = new Uint8Array(carrier);
  if (inputTxt) bytes.set(inputTxt, 0);
  if (stdin) bytes.set(stdin, Math.max(inputLength, 0));
  const message = { kind: 'run', name, carrier, inputLength, stdinLength };
  carrier = null;
  return ask(message, [message.carrier]);
};

// What the picture of a program shows, for the bytes the program reads.
window.pictureOf = (name, bytes) => ask({ kind: 'picture', name, inputTxt: bytes });

// ---------------------------------------------------------------------------
// Showing bytes: printable ASCII as it is, line ends as they are, and every
// other byte as \xHH, so that nothing the program wrote is hidden.

const SHOWN_BYTES = 1 << 16;  // of a large output, the page shows the start

function element(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) {
    if (key === 'class') node.className = value;
    else if (key === 'text') node.textContent = value;
    else node.setAttribute(key, value);
  }
  for (const child of children) node.append(child);
  return node;
}

function showBytes(bytes, into) {
  into.replaceChildren();
  const part = bytes.subarray(0, SHOWN_BYTES);
  let plain = '';
  const flush = () => {
    if (plain) into.append(plain);
    plain = '';
  };
  for (const b of part) {
    if ((b >= 0x20 && b < 0x7f) || b === 0x0a || b === 0x09) {
      plain += String.fromCharCode(b);
    } else {
      flush();
      into.append(element('span', { class: 'byte', text: '\\x' + b.toString(16).padStart(2, '0') }));
    }
  }
  flush();
  if (bytes.length > part.length) {
    into.append(element('span', { class: 'note', text: `\n… the first ${part.length} of ${bytes.length} bytes` }));
  }
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// ---------------------------------------------------------------------------
// The sections. Each says which fields it has, how they make the program's
// input, and which field an error line is about.

const FILE_PROGRAMS = {
  caesar: { title: 'Caesar', text: 'meet me at the old oak tree', key: '3', keyHint: 'a whole number' },
  vigenere: { title: 'Vigenère', text: 'attack at dawn', key: 'lemon', keyHint: 'one word of letters' },
  railfence: { title: 'Rail fence', text: 'we are discovered flee at once', key: '3', keyHint: 'the number of rails' },
  playfair: { title: 'Playfair', text: 'hide the gold in the tree stump', key: 'playfair', keyHint: 'one word' },
};

const CONSOLE_PROGRAMS = {
  playfair_enc: {
    title: 'Playfair encryptor',
    fields: [['key', 'Key word', 'monarchy'], ['word', 'Word to encrypt', 'instruments']],
    stdin: (v) => `${v.key} ${v.word}\n`,
  },
  sha512: {
    title: 'SHA-512',
    fields: [['word', 'Message (one word)', 'abc']],
    stdin: (v) => `${v.word}\n`,
  },
  dh_exchange: {
    title: 'Diffie-Hellman',
    fields: [['a', "A's private number", '6'], ['b', "B's private number", '15'],
      ['p', 'Prime', '23'], ['g', 'Primitive root', '5']],
    stdin: (v) => `${v.a} ${v.b}\n${v.p} ${v.g}\n`,
  },
};

// The field an error line is about: the first whose words it names.
const ERROR_FIELDS = [
  [/key|rails/, 'key'], [/input\.txt/, 'file'], [/A's private/, 'a'], [/B's private/, 'b'],
  [/primitive root/, 'g'], [/prime/, 'p'], [/hashed/, 'word'],
];

function fieldFor(errorLine, section) {
  for (const [pattern, field] of ERROR_FIELDS) {
    if (pattern.test(errorLine) && section.fields[field]) return field;
  }
  return Object.keys(section.fields)[0];
}

function labelled(id, label, value, hint) {
  const input = element('input', { id, type: 'text', value, spellcheck: 'false', autocomplete: 'off' });
  const wrap = element('div', { class: 'field' }, element('label', { for: id, text: label }), input);
  if (hint) wrap.append(element('span', { class: 'hint', id: `${id}-hint`, text: hint }));
  const message = element('p', { class: 'error', id: `${id}-error`, role: 'alert' });
  wrap.append(message);
  input.setAttribute('aria-describedby', `${id}-error` + (hint ? ` ${id}-hint` : ''));
  return { wrap, input, message };
}

function makeSection(name) {
  const fileDriven = name in FILE_PROGRAMS;
  const config = fileDriven ? FILE_PROGRAMS[name] : CONSOLE_PROGRAMS[name];
  const section = { name, fileDriven, fields: {}, chosenFile: null, lastOutput: null };
  const form = element('form', { class: 'fields', 'aria-label': `${config.title} input` });

  if (fileDriven) {
    const text = labelled(`${name}-text`, 'Plain text (the first line of input.txt)', config.text);
    const key = labelled(`${name}-key`, `Key (${config.keyHint})`, config.key);
    const fileInput = element('input', { id: `${name}-file`, type: 'file' });
    const fileWrap = element('div', { class: 'field' },
      element('label', { for: `${name}-file`, text: 'Or an input.txt from disk, used byte for byte' }), fileInput);
    const fileMessage = element('p', { class: 'error', id: `${name}-file-error`, role: 'alert' });
    fileInput.setAttribute('aria-describedby', `${name}-file-error`);
    const clear = element('button', { type: 'button', class: 'secondary', text: 'Use the fields again' });
    clear.hidden = true;
    fileWrap.append(clear, fileMessage);
    fileInput.addEventListener('change', async () => {
      const file = fileInput.files[0];
      section.chosenFile = file ? new Uint8Array(await file.arrayBuffer()) : null;
      clear.hidden = !section.chosenFile;
      text.input.disabled = key.input.disabled = Boolean(section.chosenFile);
    });
    clear.addEventListener('click', () => {
      fileInput.value = '';
      section.chosenFile = null;
      clear.hidden = true;
      text.input.disabled = key.input.disabled = false;
    });
    section.fields = { text, key, file: { wrap: fileWrap, input: fileInput, message: fileMessage } };
    form.append(text.wrap, key.wrap, fileWrap);
  } else {
    for (const [field, label, value] of config.fields) {
      section.fields[field] = labelled(`${name}-${field}`, label, value);
      form.append(section.fields[field].wrap);
    }
  }

  const run = element('button', { type: 'submit', text: 'Run' });
  const download = element('button', { type: 'button', class: 'secondary', text: 'Download output.txt' });
  download.hidden = !fileDriven;
  download.disabled = true;
  const status = element('p', { class: 'status', role: 'status' });
  form.append(element('div', { class: 'actions' }, run, download), status);

  const outputTitle = fileDriven ? 'output.txt' : 'Console';
  const output = element('pre', { class: 'output', tabindex: '0', 'aria-label': outputTitle });
  const picture = element('div', { class: 'picture' });
  const panel = element('section', { id: `panel-${name}`, role: 'tabpanel', 'aria-labelledby': `tab-${name}`, class: 'panel' },
    element('h2', { text: config.title }), form,
    element('div', { class: 'results' },
      element('div', {}, element('h3', { text: outputTitle }), output),
      element('figure', {}, element('figcaption', { text: 'What the program did' }), picture)));

  section.input = () => {
    if (!fileDriven) {
      const values = Object.fromEntries(Object.entries(section.fields).map(([k, f]) => [k, f.input.value]));
      return { stdin: encoder.encode(config.stdin(values)) };
    }
    if (section.chosenFile) return { inputTxt: section.chosenFile };
    return { inputTxt: encoder.encode(`${section.fields.text.input.value}\n${section.fields.key.input.value}\n`) };
  };

  section.run = async () => {
    for (const field of Object.values(section.fields)) field.message.textContent = '';
    status.textContent = 'Running…';
    const input = section.input();
    const started = performance.now();
    const result = await window.runProgram(name, input);
    const took = performance.now() - started;
    section.lastOutput = result.outputTxt;
    download.disabled = !result.outputTxt;
    showBytes(fileDriven ? (result.outputTxt || new Uint8Array(0)) : result.stdout, output);
    const errorLines = decoder.decode(result.stderr).split('\n').filter(Boolean);
    for (const line of errorLines) {
      // With an input.txt from disk, its field is the one every error is about.
      const field = section.fields[section.chosenFile ? 'file' : fieldFor(line, section)];
      field.message.textContent += (field.message.textContent ? '\n' : '') + line;
    }
    status.textContent = `Exit status ${result.status}` + (result.status === 0 ? ' (success)' : ' (failed)') +
      ` · ${took.toFixed(0)} ms`;
    status.className = 'status ' + (result.status === 0 ? 'ok' : 'failed');
    drawPicture(name, await window.pictureOf(name, input.inputTxt || input.stdin), picture);
    return result;
  };

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    section.run();
  });
  download.addEventListener('click', () => {
    const url = URL.createObjectURL(new Blob([section.lastOutput], { type: 'application/octet-stream' }));
    const link = element('a', { href: url, download: 'output.txt' });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  });
  section.panel = panel;
  section.title = config.title;
  return section;
}

// ---------------------------------------------------------------------------
// The pictures, drawn from what the bindings returned.

function table(rows, caption, className = '') {
  const t = element('table', { class: className });
  if (caption) t.append(element('caption', { text: caption }));
  for (const row of rows) {
    const tr = element('tr');
    for (const cell of row) tr.append(cell instanceof Node ? cell : element('td', { text: String(cell) }));
    t.append(tr);
  }
  return t;
}

const th = (text) => element('th', { scope: 'row', text });
// One byte as a picture shows it.
const ch = (code) => (code >= 0x20 && code < 0x7f ? String.fromCharCode(code) : '\\x' + code.toString(16).padStart(2, '0'));
const byteText = (bytes) => Array.from(bytes, ch).join('');

// The key square under its caption, which may be wider than the square.
function squareTable(square, marked = [], caption = 'Key square') {
  const rows = [];
  for (let r = 0; r < 5; r++) {
    const row = [];
    for (let c = 0; c < 5; c++) {
      const td = element('td', { text: square[r * 5 + c] });
      const mark = marked.find(([mr, mc]) => mr === r && mc === c);
      if (mark) td.className = mark[2];
      row.push(td);
    }
    rows.push(row);
  }
  const grid = table(rows, '', 'grid');
  grid.setAttribute('aria-label', caption);
  return element('div', { class: 'square' }, element('p', { class: 'caption', text: caption }), grid);
}

// The pairs, each a button that marks its two cells in the square; the
// first is marked to begin with.
function playfairPairs(picture, into, withFillers) {
  const list = element('ol', { class: 'pairs' });
  const mark = (pair) => into.querySelector('.square').replaceWith(squareTable(picture.square,
    [[...pair.from, 'from'], [...pair.to, 'to']], `Key square: ${pair.plain} meets the ${pair.rule} rule`));
  picture.pairs.forEach((pair, k) => {
    const item = element('li', {});
    const button = element('button', { type: 'button', class: 'pair',
      text: `${pair.plain} → ${pair.cipher}` + (withFillers && pair.filler ? ' (x is a filler)' : '') });
    button.setAttribute('aria-label', `pair ${k + 1}: ${pair.plain} becomes ${pair.cipher}, ${pair.rule} rule`);
    item.append(button, element('span', { class: `rule ${pair.rule}`, text: pair.rule }));
    button.addEventListener('click', () => mark(pair));
    list.append(item);
  });
  if (picture.pairs.length) queueMicrotask(() => mark(picture.pairs[0]));
  return list;
}

const DRAW = {
  caesar(p, into) {
    const plain = [...p.plain].map(ch), shifted = [...p.shifted].map(ch);
    into.append(element('p', { text: `Each letter moves ${p.key} places along the alphabet and keeps its case.` }),
      table([[th('plain'), ...plain.slice(0, 26)], [th('cipher'), ...shifted.slice(0, 26)]], 'Lower case', 'alphabet'),
      table([[th('plain'), ...plain.slice(26)], [th('cipher'), ...shifted.slice(26)]], 'Upper case', 'alphabet'));
  },
  vigenere(p, into) {
    if (!p.steps.length) {
      into.append(element('p', { text: p.problem || 'No text to encrypt.' }));
      return;
    }
    const rows = [[th('text')], [th('key letter')], [th('shift')], [th('cipher')]];
    for (const s of p.steps) {
      rows[0].push(ch(s.plain));
      rows[1].push(ch(s.key));
      rows[2].push(s.shift);
      rows[3].push(ch(s.cipher));
    }
    into.append(element('p', { text: 'Each byte takes the next key letter; letters move by its place in the alphabet.' }),
      element('div', { class: 'scroll' }, table(rows, 'Letter by letter', 'steps')));
  },
  railfence(p, into) {
    if (p.rails < 1) {
      into.append(element('p', { text: 'At least one rail is needed.' }));
      return;
    }
    const text = [...p.text];
    const rails = Math.min(p.rails, text.length || 1);
    const rows = [];
    for (let r = 0; r < rails; r++) {
      const row = [th(`rail ${r}`)];
      for (let i = 0; i < text.length; i++) {
        const on = p.rail[i] === r;
        const td = element('td', { text: on ? ch(text[i]) : '' });
        if (on) td.title = `read off as number ${p.order[i] + 1}`;
        row.push(td);
      }
      rows.push(row);
    }
    const order = [th('read off')];
    for (let i = 0; i < text.length; i++) order.push(p.order[i] + 1);
    rows.push(order);
    into.append(element('p', { text: `The text zig-zags over ${p.rails} rails; the rails are read off from the top.` }),
      element('div', { class: 'scroll' }, table(rows, 'The zig-zag', 'rails')));
  },
  playfair(p, into) {
    into.append(squareTable(p.square),
      element('p', { text: 'Pick a pair to see its cells. An x after a doubled or last letter is a filler, which the decryption drops.' }),
      playfairPairs(p, into, true),
      element('p', { text: `Decrypted, fillers dropped: ${byteText(p.restored)}` }));
  },
  playfair_enc(p, into) {
    into.append(squareTable(p.square),
      element('p', { text: `${p.shared[0]} and ${p.shared[1]} share one cell. Pick a pair to see its cells.` }),
      playfairPairs(p, into, false));
  },
  sha512(p, into) {
    const blocks = element('div', { class: 'blocks' });
    const n = p.length;
    const addBlock = (bytes, firstIndex, label) => {
      const grid = element('div', { class: 'block', role: 'img', 'aria-label': label });
      bytes.forEach((b, k) => {
        const at = firstIndex + k;
        const total = (p.wholeBlocks * 128) + p.tail.length;
        const kind = at < n ? 'message' : at === n ? 'one' : at >= total - 16 ? 'length' : 'zero';
        grid.append(element('span', { class: `b ${kind}`, text: b.toString(16).padStart(2, '0') }));
      });
      blocks.append(element('h4', { text: label }), grid);
    };
    for (let k = 0; k * 128 < p.head.length; k++) {
      addBlock(p.head.subarray(k * 128, k * 128 + 128), k * 128, `Block ${k + 1}: message bytes`);
    }
    const tailStart = p.wholeBlocks * 128;
    if (p.wholeBlocks > p.head.length / 128) blocks.append(element('p', { text: `… ${p.wholeBlocks - p.head.length / 128} more whole blocks of the message …` }));
    for (let k = 0; k * 128 < p.tail.length; k++) {
      addBlock(p.tail.subarray(k * 128, k * 128 + 128), tailStart + k * 128,
        `Block ${p.wholeBlocks + k + 1}: padded`);
    }
    into.append(element('p', { text: `${n} message bytes, then 0x80, zeros, and the length in bits as 128 bits.` }),
      element('p', { class: 'legend' },
        element('span', { class: 'b message', text: 'message' }), ' ', element('span', { class: 'b one', text: '0x80' }), ' ',
        element('span', { class: 'b zero', text: 'zeros' }), ' ', element('span', { class: 'b length', text: 'length' })),
      blocks, element('p', { class: 'digest', text: `Digest: ${p.digest}` }));
  },
  dh_exchange(p, into) {
    if (p.publicA === undefined) {
      into.append(element('p', { text: 'The numbers are out of range; see the error.' }));
      return;
    }
    const side = (who, own, sent, got, secret) => element('div', { class: 'party' },
      element('h4', { text: who }),
      element('p', { text: `keeps ${own} secret` }),
      element('p', { text: `sends ${p.g}^${own} mod ${p.p} = ${sent}` }),
      element('p', { text: `receives ${got}` }),
      element('p', { class: 'secret', text: `secret ${got}^${own} mod ${p.p} = ${secret}` }));
    into.append(element('div', { class: 'parties' },
      side('A', p.a, p.publicA, p.publicB, p.secretA),
      side('B', p.b, p.publicB, p.publicA, p.secretB)),
    element('p', { text: p.secretA === p.secretB ? 'Both secrets are equal.' : 'The secrets differ.' }));
    if (!p.prime) into.append(element('p', { class: 'warning', text: `${p.p} is not a prime: the program warns.` }));
    else if (!p.root) into.append(element('p', { class: 'warning', text: `${p.g} is not a primitive root: the program warns.` }));
  },
};

function drawPicture(name, picture, into) {
  into.replaceChildren();
  DRAW[name](picture, into);
}

// ---------------------------------------------------------------------------
// The tabs, and a first run of each sample so that something shows at once.

const sections = {};
function showTab(name, focus) {
  for (const other of PROGRAMS) {
    const selected = other === name;
    const tab = document.getElementById(`tab-${other}`);
    tab.setAttribute('aria-selected', String(selected));
    tab.tabIndex = selected ? 0 : -1;
    sections[other].panel.hidden = !selected;
  }
  if (focus) document.getElementById(`tab-${name}`).focus();
}

function buildPage() {
  const tabs = document.getElementById('tabs');
  const panels = document.getElementById('panels');
  for (const name of PROGRAMS) {
    const section = makeSection(name);
    sections[name] = section;
    const tab = element('button', { id: `tab-${name}`, role: 'tab', type: 'button', 'aria-controls': `panel-${name}`, text: section.title });
    tab.addEventListener('click', () => showTab(name, false));
    tab.addEventListener('keydown', (event) => {
      const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
      if (!step) return;
      const next = PROGRAMS[(PROGRAMS.indexOf(name) + step + PROGRAMS.length) % PROGRAMS.length];
      showTab(next, true);
    });
    tabs.append(tab);
    panels.append(section.panel);
  }
  showTab(PROGRAMS[0], false);
  window.sections = sections;
  // The samples run one after another, the shown one first, so that its
  // result comes as soon as it can.
  window.firstResults = (async () => {
    for (const name of PROGRAMS) {
      await sections[name].run();
      if (!window.firstResultAt) window.firstResultAt = performance.now();
    }
  })();
}

buildPage();
