// What every part of the page uses to build its elements and to show the
// programs' bytes. Text from a field, a file or the address only ever goes
// into textContent, never into markup.
'use strict';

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

// A picture wider than its box scrolls inside it, and the keyboard can
// reach it to scroll.
const scrollRegion = (label, ...children) =>
  element('div', { class: 'scroll', tabindex: '0', role: 'region', 'aria-label': label }, ...children);

const hex2 = (b) => b.toString(16).padStart(2, '0');

// The length of the UTF-8 sequence of a character that starts at bytes[at],
// or 0 if the bytes there are not one: a lead byte, the continuation bytes
// its lead allows, and no overlong form, surrogate or code past U+10FFFF.
function utf8Length(bytes, at) {
  const b = bytes[at];
  if (b < 0x80) return 1;
  let length, low = 0x80, high = 0xbf;
  if (b >= 0xc2 && b <= 0xdf) length = 2;
  else if (b >= 0xe0 && b <= 0xef) {
    length = 3;
    if (b === 0xe0) low = 0xa0;
    if (b === 0xed) high = 0x9f;
  } else if (b >= 0xf0 && b <= 0xf4) {
    length = 4;
    if (b === 0xf0) low = 0x90;
    if (b === 0xf4) high = 0x8f;
  } else return 0;
  if (at + length > bytes.length) return 0;
  if (bytes[at + 1] < low || bytes[at + 1] > high) return 0;
  for (let k = 2; k < length; k++) if (bytes[at + k] < 0x80 || bytes[at + k] > 0xbf) return 0;
  return length;
}

const utf8Decoder = new TextDecoder();

// The text the bytes hold, piece by piece: a character as itself where the
// bytes are valid UTF-8 and the character shows, and \xHH for every other
// byte (control bytes but the line feed and the tab, and bytes that are not
// UTF-8). `each(text, isByte)` takes the pieces in order; `limit` ends the
// walk at the first character that starts past it.
function walkText(bytes, each, limit = bytes.length) {
  let at = 0;
  while (at < bytes.length && at < limit) {
    const length = utf8Length(bytes, at);
    const code = length === 1 ? bytes[at] : 0;
    const shows = length > 1 ? !(bytes[at] === 0xc2 && bytes[at + 1] < 0xa0) : (code >= 0x20 && code !== 0x7f) || code === 0x0a || code === 0x09;
    if (length && shows) {
      each(length === 1 ? String.fromCharCode(code) : utf8Decoder.decode(bytes.subarray(at, at + length)), false, at, length);
      at += length;
    } else {
      each('\\x' + hex2(bytes[at]), true, at, 1);
      at += 1;
    }
  }
  return at;
}

// The bytes as one string, as the page shows them.
function textOf(bytes) {
  let out = '';
  walkText(bytes, (piece) => {
    out += piece;
  });
  return out;
}

const SHOWN_BYTES = 1 << 14;  // of a large output, the page shows the start

// The bytes into an element: text as text, \xHH marked as bytes.
function showText(bytes, into) {
  into.replaceChildren();
  let plain = '';
  const flush = () => {
    if (plain) into.append(plain);
    plain = '';
  };
  const end = walkText(bytes, (piece, isByte) => {
    if (!isByte) {
      plain += piece;
      return;
    }
    flush();
    into.append(element('span', { class: 'byte', text: piece }));
  }, SHOWN_BYTES);
  flush();
  if (end < bytes.length) {
    into.append(element('span', { class: 'note', text: `\n… the first ${end} of ${bytes.length} bytes` }));
  }
}

// A label for each byte of a text that a picture shows byte by byte: the
// character on its first byte, and on each further byte of a character of
// several bytes a mark that says whose byte it is.
function byteLabels(bytes) {
  const labels = [];
  walkText(bytes, (piece, isByte, at, length) => {
    if (length === 1) {
      labels.push({ text: piece, title: '' });
      return;
    }
    const codes = Array.from(bytes.subarray(at, at + length), hex2).join(' ');
    labels.push({ text: piece, title: `${piece}: bytes ${codes}`, part: 'first' });
    for (let k = 1; k < length; k++) {
      labels.push({ text: '·' + hex2(bytes[at + k]), title: `byte ${k + 1} of ${piece} (${codes})`, part: 'more' });
    }
  });
  return labels;
}

// A byte by byte picture holds a character of several bytes.
function severalBytes(bytes) {
  let found = null;
  walkText(bytes, (piece, isByte, at, length) => {
    if (length > 1 && !found) found = { piece, codes: Array.from(bytes.subarray(at, at + length), hex2).join(' '), length };
  });
  return found;
}

// A cell of a byte by byte picture.
function byteCell(label) {
  const td = element('td', { text: label.text });
  if (label.title) td.title = label.title;
  if (label.part) td.className = `part ${label.part}`;
  return td;
}
