// The Playfair pictures (the cipher and the encryptor that shows its
// working): the key square, and the pairs, each a button that marks on the
// square its two plain letters and the two cipher letters they become. The
// chosen pair stays chosen until another is picked.
'use strict';

window.DRAW = window.DRAW || {};

function squareTable(square, pair) {
  const caption = pair ? `Key square: ${pair.plain} becomes ${pair.cipher} by the ${pair.rule} rule` : 'Key square';
  const rows = [];
  for (let r = 0; r < 5; r++) {
    const row = [];
    for (let c = 0; c < 5; c++) {
      const td = element('td', { text: square[r * 5 + c] });
      const kinds = new Set((pair ? pair.cells : []).filter(([mr, mc]) => mr === r && mc === c).map((cell) => cell[2]));
      if (kinds.size) {
        const kind = kinds.size === 2 ? 'both' : [...kinds][0];
        td.className = kind;
        td.append(element('span', { class: 'visually-hidden', text: ` (${kind === 'both' ? 'plain and cipher' : kind})` }));
      }
      row.push(td);
    }
    rows.push(row);
  }
  const grid = table(rows, '', 'grid');
  grid.setAttribute('aria-label', caption);
  return element('div', { class: 'square' }, element('p', { class: 'caption', text: caption }), grid);
}

function drawPlayfair(p, into, state, withFillers, before) {
  if (!(state.chosen < p.pairs.length)) state.chosen = 0;
  const pair = () => p.pairs[state.chosen];
  let square = squareTable(p.square, pair());
  const legend = element('p', { class: 'legend' },
    element('span', { class: 'plain', text: 'plain letters' }), ' ',
    element('span', { class: 'cipher', text: 'cipher letters' }), ' ',
    element('span', { class: 'both', text: 'both' }));
  // One tab stop for the whole list, the chosen pair; the arrow keys, Home
  // and End move along it. A long list scrolls in its own box, so that what
  // follows it stays near.
  const list = element('ol', { class: 'pairs', 'aria-label': 'The pairs' });
  const choose = (k) => {
    buttons[state.chosen].setAttribute('aria-pressed', 'false');
    buttons[state.chosen].tabIndex = -1;
    state.chosen = k;
    buttons[k].setAttribute('aria-pressed', 'true');
    buttons[k].tabIndex = 0;
    const next = squareTable(p.square, pair());
    square.replaceWith(next);
    square = next;
  };
  const buttons = p.pairs.map((each, k) => {
    const button = element('button', { type: 'button', class: 'pair', 'aria-pressed': String(k === state.chosen),
      tabindex: k === state.chosen ? '0' : '-1',
      text: `${each.plain} → ${each.cipher}` + (withFillers && each.filler ? ' (x is a filler)' : '') });
    button.addEventListener('click', () => choose(k));
    button.addEventListener('keydown', (event) => {
      const to = { ArrowDown: k + 1, ArrowRight: k + 1, ArrowUp: k - 1, ArrowLeft: k - 1, Home: 0, End: buttons.length - 1 }[event.key];
      if (to === undefined || to < 0 || to >= buttons.length) return;
      event.preventDefault();
      choose(to);
      buttons[to].focus();
    });
    list.append(element('li', {}, button, element('span', { class: `rule rule-${each.rule}`, text: each.rule })));
    return button;
  });
  into.append(square, legend, element('p', { text: before }), list);
}

DRAW.playfair = (p, into, state) => {
  drawPlayfair(p, into, state, true,
    'Pick a pair to see its cells. An x after a doubled or last letter is a filler, which the decryption drops.');
  into.append(element('p', { text: `Decrypted, fillers dropped: ${textOf(p.restored)}` }));
};

DRAW.playfair_enc = (p, into, state) => {
  drawPlayfair(p, into, state, false, `${p.shared[0]} and ${p.shared[1]} share one cell. Pick a pair to see its cells.`);
};

// A decryption with a known key, read backwards: each cipher pair and the
// plain pair it came from, on the square, by the same rule one step back.
DRAW.playfair_backwards = (p, into, state) => {
  const backwards = { square: p.square, pairs: p.pairs.map((pair) => ({ ...pair, plain: pair.cipher, cipher: pair.plain })) };
  drawPlayfair(backwards, into, state, false,
    'Read backwards: in a row each letter moves one place left, in a column one place up; in a rectangle each takes the column of the other. Pick a pair to see its cells.');
};
