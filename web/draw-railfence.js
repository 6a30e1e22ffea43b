// The rail fence picture: the zig-zag of the text over the rails and the
// order the rails are read off in, from the program's own walk.
'use strict';

window.DRAW = window.DRAW || {};

// The zig-zag of the text over the rails, each byte marked with its place
// in the cipher text: read off (encrypting) or written in (decrypting).
const ZIGZAG_DRAWN = 300;  // bytes the zig-zag draws whole

function zigzag(p, numbered) {
  const labels = byteLabels(p.text.subarray(0, ZIGZAG_DRAWN));
  const rails = Math.min(p.rails, labels.length || 1);
  const rows = [];
  for (let r = 0; r < rails; r++) {
    const row = [th(`rail ${r + 1}`)];
    labels.forEach((label, i) => {
      const on = p.rail[i] === r;
      const td = on ? byteCell(label) : element('td');
      if (on) td.title = `${label.title ? label.title + '; ' : ''}${numbered} as number ${p.order[i] + 1}`;
      row.push(td);
    });
    rows.push(row);
  }
  rows.push([th(numbered), ...labels.map((label, i) => p.order[i] + 1)]);
  return rows;
}

DRAW.railfence = (p, into, state) => {
  if (p.rails < 1) {
    into.append(element('p', { text: 'At least one rail is needed.' }));
    return;
  }
  into.append(element('p', { text: `The text zig-zags over ${p.rails} rails, one byte to a place; the rails are read off from the top.` }));
  if (p.length > ZIGZAG_DRAWN) {
    into.append(element('p', { class: 'note', text: `The zig-zag below draws the first ${ZIGZAG_DRAWN} of the text's ${grouped(p.length)} bytes; each number is that byte's place in the whole cipher text, as the program read it off.` }));
  }
  const several = severalBytes(p.text.subarray(0, ZIGZAG_DRAWN));
  if (several) {
    into.append(element('p', { class: 'note', text: `${several.piece} is ${several.length} bytes (${several.codes}), each with a place of its own, so its bytes may land on different rails (marked ·).` }));
  }
  into.append(scrollRegion('The zig-zag, scrolls sideways', table(zigzag(p, 'read off'), 'The zig-zag', 'rails')), railfenceSteps(p, state));
};

// A decryption with a known key, read backwards: the cipher text is
// written onto the rails from the top, in the order it was read off, and
// the plain text is read along the zig-zag.
DRAW.railfence_backwards = (p, into) => {
  into.append(element('p', { text: `Read backwards: the cipher text fills the ${p.rails} rails from the top, in the order they were read off (the numbers below), and the plain text is read along the zig-zag.` }),
    scrollRegion('The zig-zag filled, scrolls sideways', table(zigzag(p, 'written in'), 'The zig-zag filled', 'rails')));
};
