// The Vigenère picture: byte by byte, the key letter each byte spends, its
// shift and what the byte becomes, from the program's own function.
'use strict';

window.DRAW = window.DRAW || {};

DRAW.vigenere = (p, into) => {
  if (!p.steps.length) {
    into.append(element('p', { text: p.problem || 'No text to encrypt.' }));
    return;
  }
  const plain = byteLabels(Uint8Array.from(p.steps, (s) => s.plain));
  const cipher = byteLabels(Uint8Array.from(p.steps, (s) => s.cipher));
  const rows = [[th('text')], [th('key letter')], [th('shift')], [th('cipher')]];
  p.steps.forEach((s, k) => {
    rows[0].push(byteCell(plain[k]));
    rows[1].push(String.fromCharCode(s.key));
    rows[2].push(s.shift);
    rows[3].push(byteCell(cipher[k]));
  });
  into.append(element('p', { text: 'Each byte takes the next key letter; only the letters A–Z and a–z move, by that letter\'s place in the alphabet.' }));
  const several = severalBytes(Uint8Array.from(p.steps, (s) => s.plain));
  if (several) {
    into.append(element('p', { class: 'note', text: `${several.piece} is ${several.length} bytes (${several.codes}): each byte spends a key letter and passes through as it is.` }));
  }
  into.append(scrollRegion('Letter by letter, scrolls sideways', table(rows, 'Letter by letter', 'steps')));
};
