// The Caesar picture: the alphabet against the shifted one, as the program's
// own function shifted it, in cells that wrap to fit any width.
'use strict';

window.DRAW = window.DRAW || {};

DRAW.caesar = (p, into) => {
  const plain = [...p.plain].map((c) => String.fromCharCode(c));
  const cipher = [...p.shifted].map((c) => String.fromCharCode(c));
  const taken = String(p.key) === String(p.shift) ? '' :
    ` (the key ${p.key} taken mod 26: ${p.key} = 26 × ${Math.floor(p.key / 26)} + ${p.shift})`;
  const alphabet = (from, caption) => element('figure', { class: 'alphabet' },
    element('figcaption', { text: caption }),
    element('ol', {}, ...plain.slice(from, from + 26).map((letter, k) => element('li', {},
      element('span', { class: 'plain', text: letter }),
      element('span', { class: 'visually-hidden', text: ' becomes ' }),
      element('span', { class: 'cipher', text: cipher[from + k] })))));
  into.append(element('p', { text: `Each letter moves ${p.shift} places along the alphabet${taken}, wraps round from z to a, and keeps its case.` }),
    element('p', { class: 'legend' }, element('span', { class: 'plain', text: 'plain' }), ' over ',
      element('span', { class: 'cipher', text: 'cipher' })),
    alphabet(0, 'Lower case'), alphabet(26, 'Upper case'));
};
