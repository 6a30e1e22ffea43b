// The Caesar shift, one byte at a time: the byte found in the alphabet,
// counted along it by the shift (z wrapping round to a), and what the
// program made of it, the cipher text growing below the text.
'use strict';

const STEP_ALPHABET = 'abcdefghijklmnopqrstuvwxyz';

// The places counted from a letter, wrapping round: the letters passed and
// the one landed on, by their places in the alphabet.
function countedAlong(from, shift) {
  return Array.from({ length: shift }, (_, k) => (from + k + 1) % 26);
}

function caesarSteps(p, state) {
  const labels = byteLabels(p.text), cipher = byteLabels(p.cipher);
  const view = element('section', { class: 'steps', 'aria-label': 'The shift, one byte at a time' },
    element('h4', { text: 'One byte at a time' }));
  if (!labels.length) {
    view.append(element('p', { class: 'note', text: 'The text has no bytes to step through.' }));
    return view;
  }
  const strip = element('ol', { class: 'strip', 'aria-hidden': 'true' }, ...[...STEP_ALPHABET].map((l) => element('li', { text: l })));
  const said = element('p', { 'aria-live': 'polite' });
  const rows = [[th('text'), ...labels.map(byteCell)], [th('cipher'), ...labels.map(() => element('td'))]];
  const grid = table(rows, 'The text and the cipher text so far', 'steps');
  const box = scrollRegion('The text and the cipher text so far, scrolls sideways', grid);
  box.setAttribute('aria-live', 'off');  // the sentence above says what changed
  const [textCells, cipherCells] = [...grid.querySelectorAll('tr')].map((tr) => [...tr.querySelectorAll('td')]);

  const show = (step) => {
    const byte = p.text[step];
    const lower = byte | 0x20, letter = lower >= 97 && lower <= 122;
    const from = lower - 97;
    const passed = letter ? countedAlong(from, p.shift) : [];
    [...strip.children].forEach((cell, k) => {
      cell.textContent = byte < 97 && letter ? STEP_ALPHABET[k].toUpperCase() : STEP_ALPHABET[k];
      cell.className = !letter ? '' : k === from && p.shift === 0 ? 'from to' : k === from ? 'from' :
        k === passed[passed.length - 1] ? 'to' : passed.includes(k) ? 'passed' : '';
    });
    textCells.forEach((cell, k) => cell.classList.toggle('now', k === step));
    cipherCells.forEach((cell, k) => {
      const shown = k <= step ? cipher[k] : { text: '' };
      cell.textContent = shown.text;
      cell.title = shown.title || '';
      cell.classList.toggle('now', k === step);
    });
    const at = `Byte ${step + 1} of ${labels.length}: ${labels[step].text}`;
    const becomes = cipher[step].text;
    said.textContent = !letter ? `${at} is no letter A–Z or a–z: it stays as it is.` :
      p.shift === 0 ? `${at} moves 0 places: it stays ${becomes}.` :
        `${at}, letter ${from + 1} of the alphabet, moves ${p.shift} place${p.shift === 1 ? '' : 's'} (${passed.map((k) => STEP_ALPHABET[k]).join(' ')}${from + p.shift > 25 ? ', wrapping round from z to a' : ''}): it becomes ${becomes}.`;
    keepInView(box, textCells[step], grid.querySelector('th').offsetWidth);
  };
  const { controls, start } = stepControls({ id: 'caesar-step', label: 'Byte', steps: labels.length, state, show });
  view.append(controls, said, strip, box);
  start();
  // Shown once the view is on the page, where the box has a width.
  requestAnimationFrame(() => keepInView(box, textCells[state.step], grid.querySelector('th').offsetWidth));
  return view;
}
