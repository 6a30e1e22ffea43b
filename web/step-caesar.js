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
  const n = labels.length;
  const view = element('section', { class: 'steps', 'aria-label': 'The shift, one byte at a time' },
    element('h4', { text: 'One byte at a time' }));
  if (!n) {
    view.append(element('p', { class: 'note', text: 'The text has no bytes to step through.' }));
    return view;
  }
  // A longer text is stepped through its first bytes: each byte's shift is
  // its own, so those steps are the program's.
  if (p.length > n) {
    view.append(element('p', { class: 'note', text: `The steps walk the first ${grouped(n)} of the text's ${grouped(p.length)} bytes; the program's output has them all.` }));
  }
  const strip = element('ol', { class: 'strip', 'aria-hidden': 'true' }, ...[...STEP_ALPHABET].map((l) => element('li', { text: l })));
  const said = element('p', { 'aria-live': 'polite' });
  const box = scrollRegion('The text and the cipher text so far, scrolls sideways');
  box.setAttribute('aria-live', 'off');  // the sentence above says what changed
  const windowOf = stepWindow(box);

  const drawStrip = (byte, letter, from, passed) => {
    [...strip.children].forEach((cell, k) => {
      cell.textContent = byte < 97 && letter ? STEP_ALPHABET[k].toUpperCase() : STEP_ALPHABET[k];
      cell.className = !letter ? '' : k === from && p.shift === 0 ? 'from to' : k === from ? 'from' :
        k === passed[passed.length - 1] ? 'to' : passed.includes(k) ? 'passed' : '';
    });
  };
  // The bytes about this one, and the cipher text up to it.
  const drawWindow = (step) => windowOf.draw(step, n, (places) => {
    const text = places.map((k) => byteCell(labels[k])), made = places.map((k) => byteCell(k <= step ? cipher[k] : { text: '' }));
    text[step - places[0]].classList.add('now');
    made[step - places[0]].classList.add('now');
    return table([numberRow('byte', places), [th('text'), ...text], [th('cipher'), ...made]],
      `The text and the cipher text so far: bytes ${grouped(places[0] + 1)} to ${grouped(places[places.length - 1] + 1)} of ${grouped(n)}`, 'steps');
  });
  const show = (step) => {
    const byte = p.text[step];
    const lower = byte | 0x20, letter = lower >= 97 && lower <= 122;
    const from = lower - 97;
    const passed = letter ? countedAlong(from, p.shift) : [];
    drawStrip(byte, letter, from, passed);
    drawWindow(step);
    const at = `Byte ${grouped(step + 1)} of ${grouped(n)}: ${labels[step].text}`;
    const becomes = cipher[step].text;
    said.textContent = !letter ? `${at} is no letter A–Z or a–z: it stays as it is.` :
      p.shift === 0 ? `${at} moves 0 places: it stays ${becomes}.` :
        `${at}, letter ${from + 1} of the alphabet, moves ${p.shift} place${p.shift === 1 ? '' : 's'} (${passed.map((k) => STEP_ALPHABET[k]).join(' ')}${from + p.shift > 25 ? ', wrapping round from z to a' : ''}): it becomes ${becomes}.`;
  };
  const { controls, start } = stepControls({ id: 'caesar-step', label: 'Byte', steps: n, state, show });
  view.append(controls, said, strip, box);
  start();
  windowOf.watch(() => drawWindow(state.step));
  return view;
}
