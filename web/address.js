// The address: the open tab, every typed value that differs from the
// sample, and the view as the learner left it (each picture's step, a
// Break it answer shown, exercise mode), so that a reload or a shared link
// brings back the very view. A chosen file is never in it. What comes from
// the address goes into fields as text, or is read as a small whole number;
// nothing else is made of it.
'use strict';

const ADDRESS_LIMIT = 4096;  // characters of one value: longer ones stay out of the address

// What the address keeps. A part is a program's section or a panel: its
// `fields`, its `breakField` (a pasted cipher text or numbers), `broken`
// (the seed of the answer shown, or null), `breakAgain(seed)`, its
// `decryptField` (the key of a decryption shown), and its picture's `state`
// (whole numbers: the round shown, the pair chosen …).
// A setting is page-wide: { name, get() → string or null, set(string or null) }.
const addressParts = [];
const pageSettings = [];

// A long value would make the address slow to write and to load, and some
// browsers refuse it: it stays out, and the note beside its field says so.
function fitsAddress(value, note) {
  const fits = value.length <= ADDRESS_LIMIT;
  note.textContent = fits ? '' :
    `Too long for the page's address (${value.length.toLocaleString('en')} characters, more than ${ADDRESS_LIMIT.toLocaleString('en')}): a reload or a shared link brings back the other fields, not this one.`;
  return fits;
}

// A step of a picture or a seed: a small whole number, or nothing.
const smallNumber = (text) => (text !== null && /^[0-9]{1,6}$/.test(text) ? Number(text) : null);

function saveToAddress(open) {
  const params = new URLSearchParams();
  params.set('tab', open);
  for (const setting of pageSettings) {
    const value = setting.get();
    if (value !== null) params.set(setting.name, value);
  }
  for (const part of addressParts) {
    for (const field of part.config.fields) {
      const { input, addressNote } = part.fields[field.id];
      if (input.value !== field.sample && fitsAddress(input.value, addressNote)) params.set(`${part.name}.${field.id}`, input.value);
    }
    const pasted = part.breakField && part.breakField.value();
    if (part.breakField && fitsAddress(pasted || '', part.breakField.addressNote) && pasted) params.set(`${part.name}.break`, pasted);
    for (const [key, value] of Object.entries(part.state)) {
      if (Number.isInteger(value) && value > 0) params.set(`${part.name}.view.${key}`, String(value));
    }
    if (part.broken) params.set(`${part.name}.broken`, String(part.broken));
    const key = part.decryptField && part.decryptField.value();
    if (key !== null && key !== undefined && key.length <= ADDRESS_LIMIT) params.set(`${part.name}.decrypt`, key);
  }
  const hash = '#' + params.toString();
  if (location.hash === hash) return;
  try {
    history.replaceState(null, '', hash);
  } catch {
    location.replace(hash);
  }
}

// A slider dragged writes the address once it comes to rest, not at every
// step: browsers refuse many address changes in a row.
let addressPending = null;
function saveToAddressSoon(open) {
  clearTimeout(addressPending);
  addressPending = setTimeout(() => saveToAddress(open()), 250);
}

// Values from the address into the fields, as text and nothing else; each
// part's view and answer to restore once it has run. Returns the open tab.
function readAddress() {
  const params = new URLSearchParams(location.hash.slice(1));
  for (const setting of pageSettings) setting.set(params.get(setting.name));
  for (const part of addressParts) {
    for (const field of part.config.fields) {
      const value = params.get(`${part.name}.${field.id}`);
      part.fields[field.id].input.value = value === null ? field.sample : value;
    }
    const pasted = params.get(`${part.name}.break`);
    if (pasted !== null && part.breakField) part.breakField.restore(pasted);
    for (const key of Object.keys(part.state)) delete part.state[key];
    const view = `${part.name}.view.`;
    for (const [name, value] of params) {
      if (name.startsWith(view) && smallNumber(value) !== null) part.state[name.slice(view.length)] = smallNumber(value);
    }
    part.pendingBreak = smallNumber(params.get(`${part.name}.broken`)) || null;
    const key = params.get(`${part.name}.decrypt`);
    part.pendingDecrypt = key !== null && Boolean(part.decryptField);
    if (part.pendingDecrypt) part.decryptField.restore(key);
  }
  const tab = params.get('tab');
  return PROGRAMS.includes(tab) ? tab : PROGRAMS[0];
}

// The answer the address asked for, once its part has what to break.
function restoreBreak(part) {
  const seed = part.pendingBreak;
  part.pendingBreak = null;
  if (seed && part.breakAgain) part.breakAgain(seed);
  if (part.pendingDecrypt) {
    part.pendingDecrypt = false;
    part.decryptField.again();
  }
}
