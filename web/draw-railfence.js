// The rail fence picture: the zig-zag of the text over the rails and the
// order the rails are read off in, from the program's own walk.
'use strict';

window.DRAW = window.DRAW || {};

DRAW.railfence = (p, into) => {
  if (p.rails < 1) {
    into.append(element('p', { text: 'At least one rail is needed.' }));
    return;
  }
  const labels = byteLabels(p.text);
  const rails = Math.min(p.rails, labels.length || 1);
  const rows = [];
  for (let r = 0; r < rails; r++) {
    const row = [th(`rail ${r + 1}`)];
    labels.forEach((label, i) => {
      const on = p.rail[i] === r;
      const td = on ? byteCell(label) : element('td');
      if (on) td.title = `${label.title ? label.title + '; ' : ''}read off as number ${p.order[i] + 1}`;
      row.push(td);
    });
    rows.push(row);
  }
  rows.push([th('read off'), ...labels.map((label, i) => p.order[i] + 1)]);
  into.append(element('p', { text: `The text zig-zags over ${p.rails} rails, one byte to a place; the rails are read off from the top.` }));
  const several = severalBytes(p.text);
  if (several) {
    into.append(element('p', { class: 'note', text: `${several.piece} is ${several.length} bytes (${several.codes}), each with a place of its own, so its bytes may land on different rails (marked ·).` }));
  }
  into.append(scrollRegion('The zig-zag, scrolls sideways', table(rows, 'The zig-zag', 'rails')));
};
