// The Caesar picture: the alphabet against the shifted one, as the program's
// own function shifted it, in cells that wrap to fit any width.
'use strict';

window.DRAW = window.DRAW || {};

// Each letter of `over` above the letter of `under` it goes with, lower case
// then upper case, with the legend that names the two rows.
function alphabets(over, under, joined) {
  const top = [...over.bytes].map((c) => String.fromCharCode(c));
  const bottom = [...under.bytes].map((c) => String.fromCharCode(c));
  const alphabet = (from, caption) => element('figure', { class: 'alphabet' },
    element('figcaption', { text: caption }),
    element('ol', {}, ...top.slice(from, from + 26).map((letter, k) => element('li', {},
      element('span', { class: over.kind, text: letter }),
      element('span', { class: 'visually-hidden', text: ` ${joined} ` }),
      element('span', { class: under.kind, text: bottom[from + k] })))));
  return [element('p', { class: 'legend' }, element('span', { class: over.kind, text: over.kind }), ' over ',
    element('span', { class: under.kind, text: under.kind })),
  alphabet(0, 'Lower case'), alphabet(26, 'Upper case')];
}

DRAW.caesar = (p, into, state) => {
  const taken = String(p.key) === String(p.shift) ? '' :
    ` (the key ${p.key} taken mod 26: ${p.key} = 26 × ${Math.floor(p.key / 26)} + ${p.shift})`;
  into.append(element('p', { text: `Each letter moves ${p.shift} places along the alphabet${taken}, wraps round from z to a, and keeps its case.` }),
    ...alphabets({ kind: 'plain', bytes: p.plain }, { kind: 'cipher', bytes: p.shifted }, 'becomes'), caesarSteps(p, state));
};

// A decryption with a known key, read backwards: each cipher letter over
// the plain letter it came from.
DRAW.caesar_backwards = (p, into) => {
  into.append(element('p', { text: `Read backwards: each letter moves ${p.shift} places back along the alphabet, wrapping round from a to z.` }),
    ...alphabets({ kind: 'cipher', bytes: p.cipher }, { kind: 'plain', bytes: p.plain }, 'comes from'));
};
