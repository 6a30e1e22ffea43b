// The worker that runs the programs, and the page's side of it: each run is
// the program itself (its WebAssembly module) in a worker, so that the page
// stays responsive, and each picture comes from the programs' own functions.
// Nothing here enciphers; this file only moves bytes.
'use strict';

const PROGRAMS = ['caesar', 'vigenere', 'railfence', 'playfair', 'playfair_enc', 'sha512', 'dh_exchange'];
const FILE_PROGRAMS = ['caesar', 'vigenere', 'railfence', 'playfair'];

// ---------------------------------------------------------------------------
// The worker. Its source is sent to a worker as text, together with the
// programs' modules, so it must stand alone.

function workerMain(filePrograms) {
  let pictureModule = null;
  // The programs' memory, made once and zeroed before every run: a run is as
  // fresh as a new process, without the cost of touching new memory. After a
  // large run it is let go instead, so that it is not kept, nor zeroed again
  // for every small run after it.
  const newMemory = () => new WebAssembly.Memory({ initial: 256, maximum: 32768 });
  const KEPT_MEMORY = 256 << 20;
  let memory = newMemory();
  let memoryUsed = false;  // new memory is zero already

  // Each program's WebAssembly is compiled once, at its first run; every
  // later run makes a new instance of that compiled code, with its own
  // globals and the zeroed memory, as fresh as before. Besides the time of
  // decoding and compiling, this keeps what the engine has learnt: it
  // starts on code compiled in a hurry and optimises a hot function for its
  // next call only, and a program's main is called once a run. A module's
  // loader compiles its code with WebAssembly.instantiate, where the result
  // is caught on the first run; later runs hand the loader their instance.
  const compiled = {};
  let starting = null;  // the program whose first run is being prepared
  const instantiate = WebAssembly.instantiate.bind(WebAssembly);
  WebAssembly.instantiate = async (source, imports) => {
    const name = starting;
    const result = await instantiate(source, imports);
    if (name !== null && result.module) compiled[name] = result.module;
    return result;
  };
  function startProgram(name, settings) {
    const known = compiled[name];
    if (!known) {
      starting = name;
      return self['program_' + name](settings).finally(() => {
        starting = null;
      });
    }
    // The loader waits for its instance without a way to fail, so a
    // failure here ends the run by itself.
    let failed;
    const failure = new Promise((resolve, reject) => {
      failed = reject;
    });
    const instantiateWasm = (imports, receive) => {
      instantiate(known, imports).then((instance) => receive(instance, known), failed);
      return {};
    };
    return Promise.race([self['program_' + name]({ ...settings, instantiateWasm }), failure]);
  }

  // A file that keeps what a program writes in one buffer, made as large as
  // the run is likely to need: a large output is copied once, straight out
  // of the program's memory, and never grown piece by piece.
  function sink(FS, path, number, expected) {
    const kept = { bytes: new Uint8Array(expected), used: 0, opened: false, lodger: null };
    const device = FS.makedev(64, number);
    FS.registerDevice(device, {
      open() {
        kept.opened = true;
      },
      write(stream, buffer, offset, length) {
        if (kept.lodger && kept.used + length > kept.lodger.at) evict(FS, kept);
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

  // A chosen input.txt lodges at the end of output.txt's buffer, read into
  // it a slice at a time, and input.txt is made of those bytes: a program
  // reads its input once, at the start, and what it writes, from the start
  // of the buffer, reaches them only later, so that a large file is held
  // once in the worker, not twice.
  const SLICE = 16 << 20;
  async function lodge(kept, file) {
    const at = kept.bytes.length - file.size;
    for (let done = 0; done < file.size; done += SLICE)
      kept.bytes.set(new Uint8Array(await file.slice(done, done + SLICE).arrayBuffer()), at + done);
    return kept.bytes.subarray(at);
  }

  // The output is about to reach the lodged input. A program that has read
  // it to the end needs it no more, and input.txt is left empty; one that
  // has not gets a copy of its own.
  function evict(FS, kept) {
    const { node } = kept.lodger;
    kept.lodger = null;
    if (FS.streams.some((stream) => stream && stream.node === node && stream.position < node.usedBytes)) {
      node.contents = node.contents.slice();
    } else {
      node.contents = new Uint8Array(0);
      node.usedBytes = 0;
    }
  }

  // One run of a program, as at a console: a fresh module, a fresh folder
  // with input.txt if there is one, and the standard streams on files, so
  // that every byte goes through as it is.
  async function run(name, inputTxt, stdin) {
    if (memoryUsed) new Uint8Array(memory.buffer).fill(0);
    memoryUsed = true;
    const module = await startProgram(name, {
      noInitialRun: true, wasmMemory: memory, print() {}, printErr() {}, quit(status, exit) { throw exit; } });
    const FS = module.FS;
    FS.mkdir('/work');
    FS.chdir('/work');
    const lodged = inputTxt instanceof Blob;
    const fileSize = !inputTxt ? 0 : lodged ? inputTxt.size : inputTxt.length;
    const output = sink(FS, '/work/output.txt', 0, inputTxt ? 3 * fileSize + 4096 : 0);
    const input = lodged ? await lodge(output, inputTxt) : inputTxt;
    // What the picture needs of the input: of a lodged file at once, before
    // the output writes over it; of bytes from the page once the result has
    // gone (see handle).
    const keepForPicture = () => {
      if (filePrograms.includes(name)) lastRuns[name] = pictureInput(name, input || new Uint8Array(0)).slice();
    };
    if (lodged) keepForPicture();
    if (input) FS.writeFile('/work/input.txt', input, { canOwn: true });
    if (lodged) output.lodger = { at: input.byteOffset, node: FS.lookupPath('/work/input.txt').node };
    FS.writeFile('/stdin', stdin || new Uint8Array(0), { canOwn: true });
    const stdout = sink(FS, '/stdout', 1, inputTxt ? 0 : 2 * (fileSize + (stdin ? stdin.length : 0)) + 4096);
    const stderr = sink(FS, '/stderr', 2, 256);
    for (const fd of [0, 1, 2]) FS.close(FS.getStream(fd));
    FS.open('/stdin', 'r');   // takes descriptor 0, the lowest free one
    FS.open('/stdout', 'w');  // 1
    FS.open('/stderr', 'w');  // 2
    const status = module.callMain([]);
    if (memory.buffer.byteLength > KEPT_MEMORY) {
      memory = newMemory();
      memoryUsed = false;
    }
    const bytes = (kept) => kept.bytes.subarray(0, kept.used);
    const result = { status, stdout: bytes(stdout), stderr: bytes(stderr), outputTxt: output.opened ? bytes(output) : null };
    return [result, lodged ? null : keepForPicture];
  }

  // An input.txt chosen from disk comes as the file itself, read here, so
  // that the page never holds its bytes.
  const bytesOf = async (input) => (input instanceof Blob ? new Uint8Array(await input.arrayBuffer()) : input);

  // A picture covers the first few hundred bytes of the text line and the
  // key after it, so of a large input.txt it takes only those: the start
  // of the first line and what follows its line end.
  const LINE_SHOWN = 4096, AFTER_LINE = 1 << 16;
  function pictureInput(name, bytes) {
    if (!filePrograms.includes(name) || bytes.length <= AFTER_LINE) return bytes;
    const lineEnd = firstLineFeed(bytes);
    const line = bytes.subarray(0, Math.min(lineEnd < 0 ? bytes.length : lineEnd, LINE_SHOWN));
    const after = lineEnd < 0 ? new Uint8Array(0) : bytes.subarray(lineEnd + 1, lineEnd + 1 + AFTER_LINE);
    const kept = new Uint8Array(line.length + 1 + after.length);
    kept.set(line);
    kept[line.length] = 10;
    kept.set(after, line.length + 1);
    return kept;
  }

  // The place of the first line feed, or -1: four bytes at a time, where a
  // word with no line feed among its bytes passes with one test (indexOf
  // takes a byte at a time, and the line of a large input.txt is long).
  function firstLineFeed(bytes) {
    const head = (4 - (bytes.byteOffset % 4)) % 4;  // the bytes before the first whole word
    if (bytes.length < head + 4 || bytes.subarray(0, head).includes(10)) return bytes.indexOf(10);
    const words = new Uint32Array(bytes.buffer, bytes.byteOffset + head, (bytes.length - head) >> 2);
    let w = 0;
    for (; w < words.length; w++) {
      const x = words[w] ^ 0x0a0a0a0a;  // a line feed becomes a zero byte
      if (((x - 0x01010101) & ~x & 0x80808080) !== 0) break;
    }
    return bytes.indexOf(10, head + 4 * w);
  }

  // What the last run of each file-driven program needs for its picture,
  // taken from its input.txt while that is here: a chosen file is then read
  // once. (Standard input is typed, and comes again with its picture.)
  const lastRuns = {};

  async function picture(name, input, args) {
    if (!pictureModule) pictureModule = await self.pictures();
    const program = name.replace(/_(rounds|avalanche)$/, '');
    const bytes = input === 'last run' ? lastRuns[program] || new Uint8Array(0) : pictureInput(program, await bytesOf(input));
    return pictureModule[name](bytes, ...args);
  }

  // What no run can beat, for the benchmark: as many bytes as a run wrote,
  // written into fresh memory here and handed back as a run's are.
  function floor(size) {
    const bytes = new Uint8Array(size);
    bytes.fill(0x41);
    return { bytes };
  }

  // One request at a time: runs share the memory.
  let queue = Promise.resolve();
  self.onmessage = (event) => {
    queue = queue.then(() => handle(event.data));
  };

  // The input comes in its own arrays or as a chosen file, or in the page's
  // carrier, which goes back with the result.
  async function handle({ id, kind, name, inputTxt, stdin, carrier, inputLength, stdinLength, args }) {
    if (carrier) {
      inputTxt = inputLength >= 0 ? new Uint8Array(carrier, 0, inputLength) : undefined;
      stdin = stdinLength >= 0 ? new Uint8Array(carrier, Math.max(inputLength, 0), stdinLength) : undefined;
    }
    const home = carrier ? [carrier] : [];
    try {
      let result, later = null;
      if (kind === 'run') [result, later] = await run(name, inputTxt, await bytesOf(stdin));
      else if (kind === 'picture') result = await picture(name, inputTxt || stdin || new Uint8Array(0), args || []);
      else if (kind === 'floor') result = floor(args[0]);
      else throw new Error(`no request of kind ${kind}`);
      // A run's bytes are handed over, not copied: output.txt may be large.
      const moved = kind === 'run' ? [result.stdout, result.stderr, result.outputTxt].filter(Boolean).map((b) => b.buffer) :
        kind === 'floor' ? [result.bytes.buffer] : [];
      if (later) {
        // The result first; the carrier goes home once the picture has
        // taken what it needs of the input in it.
        self.postMessage({ id, result }, moved);
        later();
        if (carrier) self.postMessage({ carrier }, home);
      } else {
        self.postMessage({ id, result, carrier }, moved.concat(home));
      }
    } catch (error) {
      self.postMessage({ id, error: String((error && error.message) || error), carrier }, home);
    }
  }
}

// ---------------------------------------------------------------------------
// The page's side.

// The worker is made from text, as a page opened from disk may not start a
// worker from a file: the modules' factories and workerMain, as source.
function startWorker() {
  const parts = ['var _scriptDir;\n'];
  for (const name of PROGRAMS) parts.push(`var program_${name} = (${window['program_' + name]});\n`);
  parts.push(`var pictures = (${window.pictures});\n(${workerMain})(${JSON.stringify(FILE_PROGRAMS)});\n`);
  const started = new Worker(URL.createObjectURL(new Blob(parts, { type: 'text/javascript' })));
  started.onmessage = answered;
  started.onerror = (event) => {
    event.preventDefault();
    workerFailed(event.message || 'the worker stopped');
  };
  return started;
}

const waiting = new Map();
let nextId = 0;
// A buffer that carries a run's input to the worker and comes back with the
// result. Handing an array to a worker otherwise copies it into memory that
// is new each time, and touching new memory costs more than the copy
// itself; the carrier is new only the first time, or when it grows.
let carrier = new ArrayBuffer(0);  // null while the worker has it
let worker = startWorker();

function answered(event) {
  const { id, result, error } = event.data;
  if (event.data.carrier) carrier = event.data.carrier;
  const asked = waiting.get(id);
  if (!asked) return;
  waiting.delete(id);
  if (error) asked.reject(new Error(error));
  else asked.resolve(result);
}

// A worker that fails outside a request (out of memory, say) answers no
// one: every request still waiting fails with its reason, and a new worker
// takes the next ones.
function workerFailed(reason) {
  worker.terminate();
  for (const { reject } of waiting.values()) reject(new Error(reason));
  waiting.clear();
  carrier = new ArrayBuffer(0);
  worker = startWorker();
}

function ask(message, transfer = []) {
  const id = nextId++;
  return new Promise((resolve, reject) => {
    waiting.set(id, { resolve, reject });
    worker.postMessage({ id, ...message }, transfer);
  });
}

// Runs a program as at a console: { status, stdout, stderr, outputTxt }.
// inputTxt and stdin are byte arrays, or inputTxt a File chosen from disk,
// which goes as it is. Arrays go in the carrier when it is at home.
window.runProgram = (name, { inputTxt, stdin } = {}) => {
  if (!PROGRAMS.includes(name)) return Promise.reject(new Error(`no program named ${name}`));
  if (carrier === null || inputTxt instanceof Blob) return ask({ kind: 'run', name, inputTxt, stdin });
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

// The browser's own floor for a run that wrote `size` bytes (for the
// benchmark): the same bytes written into fresh memory in the same worker.
window.floorOf = (size) => ask({ kind: 'floor', args: [size] });

// What a picture shows, from the bindings: `name` is a program's, or one of
// the SHA-512 views (sha512_rounds, sha512_avalanche), which take `args`.
// `input` is the program's input, or 'last run' for the input of the last
// run of that program.
window.pictureOf = (name, input, ...args) => ask({ kind: 'picture', name, inputTxt: input, args });
