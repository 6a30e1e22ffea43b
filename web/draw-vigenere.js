// The Vigenère picture: byte by byte, the key letter each byte spends, its
// shift and what the byte becomes, from the program's own function.
'use strict';

window.DRAW = window.DRAW || {};

DRAW.vigenere = (p, into, state) => {
  if (!p.steps.length) {
    into.append(element('p', { text: p.problem || 'No text to encrypt.' }));
    return;
  }
  const rows = stepRows(p.steps, [['text', 'plain'], ['key letter', 'key'], ['shift', 'shift'], ['cipher', 'cipher']]);
  into.append(element('p', { text: 'Each byte takes the next key letter; only the letters A–Z and a–z move, by that letter\'s place in the alphabet.' }));
  const several = severalBytes(Uint8Array.from(p.steps, (s) => s.plain));
  if (several) {
    into.append(element('p', { class: 'note', text: `${several.piece} is ${several.length} bytes (${several.codes}): each byte spends a key letter and passes through as it is.` }));
  }
  into.append(scrollRegion('Letter by letter, scrolls sideways', table(rows, 'Letter by letter', 'steps')));
  into.append(tabulaRecta(p, state));
};

// A row of the table for each [heading, field] of the steps: the bytes of
// the text as byte labels, the key letter as a letter, the shift as it is.
function stepRows(steps, wanted) {
  return wanted.map(([heading, field]) => {
    if (field === 'key') return [th(heading), ...steps.map((s) => String.fromCharCode(s.key))];
    if (field === 'shift') return [th(heading), ...steps.map((s) => s.shift)];
    const labels = byteLabels(Uint8Array.from(steps, (s) => s[field]));
    return [th(heading), ...labels.map(byteCell)];
  });
}

// The tabula recta, the rows of the key's letters marked; a slider walks
// the text's letters, each found at its key letter's row and its own
// letter's column. The letter shown is the view's `letter`, from 0.
function tabulaRecta(p, state) {
  const lower = (code) => String.fromCharCode(code | 0x20);
  const isLetter = (code) => /[a-z]/.test(lower(code)) && code < 128;
  const letters = p.steps.filter((s) => isLetter(s.plain));
  const keyRows = new Set(p.steps.map((s) => lower(s.key)));
  const view = element('section', { class: 'tabula', 'aria-label': 'The tabula recta' }, element('h4', { text: 'The tabula recta' }));
  const cells = [];
  const rows = [[element('th', { scope: 'col', text: 'key \\ text' }), ...LETTER_NAMES.map((l) => element('th', { scope: 'col', text: l }))]];
  p.tabula.forEach((row, r) => {
    const name = th(LETTER_NAMES[r]);
    if (keyRows.has(LETTER_NAMES[r])) name.className = 'key-row';
    cells.push([...row].map((c) => element('td', { text: c })));
    rows.push([name, ...cells[r]]);
  });
  const grid = table(rows, 'Row: the key letter; column: the text letter; where they meet, the cipher letter', 'tabula-grid');
  const said = element('p', { 'aria-live': 'polite' });
  view.append(element('p', { text: 'The rows of the key\'s letters are marked. Each letter of the text is looked up in the row of its key letter.' }));
  const box = scrollRegion('The tabula recta, scrolls sideways', grid);
  if (letters.length) {
    const last = Math.min(letters.length, 500);
    const slider = element('input', { id: 'vigenere-letter', type: 'range', min: '1', max: String(last), value: String(Math.min((state.letter || 0) + 1, last)) });
    let lit = null;
    // The lit cell is scrolled into the box's view, beside its row's label.
    const bringIntoView = () => keepInView(box, lit, grid.querySelector('th').offsetWidth);
    const show = () => {
      state.letter = Number(slider.value) - 1;  // from 0, as the other views count
      const s = letters[state.letter];
      const row = lower(s.key).charCodeAt(0) - 97, column = lower(s.plain).charCodeAt(0) - 97;
      if (lit) lit.classList.remove('lit');
      lit = cells[row][column];
      lit.classList.add('lit');
      said.textContent = `Letter ${slider.value}: ${String.fromCharCode(s.plain)} under key letter ${String.fromCharCode(s.key)} (row ${lower(s.key)}, column ${lower(s.plain)}) becomes ${String.fromCharCode(s.cipher)}.`;
      bringIntoView();
    };
    // Shown once the picture is on the page, where the box has a width.
    requestAnimationFrame(bringIntoView);
    slider.addEventListener('input', show);
    view.append(element('div', { class: 'stepper' }, element('label', { for: 'vigenere-letter', text: 'Letter of the text' }), slider), said);
    show();
  }
  view.append(box);
  return view;
}

const LETTER_NAMES = 'abcdefghijklmnopqrstuvwxyz'.split('');

// A decryption with a known key, read backwards: each cipher byte, the key
// letter it spends, and the plain byte it came from.
DRAW.vigenere_backwards = (p, into) => {
  const rows = stepRows(p.steps, [['cipher', 'cipher'], ['key letter', 'key'], ['back', 'shift'], ['plain', 'plain']]);
  into.append(element('p', { text: 'Read backwards: each byte takes the next key letter, and a letter moves back by that letter\'s place in the alphabet.' }),
    scrollRegion('Decrypted letter by letter, scrolls sideways', table(rows, 'Decrypted letter by letter', 'steps')));
};
