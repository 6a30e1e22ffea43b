// The SHA-512 pictures: the padded blocks of the message; one block at
// work, round by round (its message schedule and the eight working words),
// stepped with buttons and a slider; and the avalanche: the digest of the
// message with one bit flipped beside the digest of the message. Every word
// comes from the engine's own functions, through the bindings.
'use strict';

window.DRAW = window.DRAW || {};

function paddedBlocks(p) {
  const blocks = element('div', { class: 'blocks' });
  const n = p.length;
  const total = (p.wholeBlocks * 128) + p.tail.length;
  const addBlock = (bytes, firstIndex, label) => {
    const grid = element('div', { class: 'block', role: 'img', 'aria-label': label });
    bytes.forEach((b, k) => {
      const at = firstIndex + k;
      const kind = at < n ? 'message' : at === n ? 'one' : at >= total - 16 ? 'length' : 'zero';
      grid.append(element('span', { class: `b ${kind}`, text: hex2(b) }));
    });
    blocks.append(element('h4', { text: label }), grid);
  };
  for (let k = 0; k * 128 < p.head.length; k++) {
    addBlock(p.head.subarray(k * 128, k * 128 + 128), k * 128, `Block ${k + 1}: message bytes`);
  }
  if (p.wholeBlocks > p.head.length / 128) {
    blocks.append(element('p', { text: `… ${p.wholeBlocks - p.head.length / 128} more whole blocks of the message …` }));
  }
  for (let k = 0; k * 128 < p.tail.length; k++) {
    addBlock(p.tail.subarray(k * 128, k * 128 + 128), p.wholeBlocks * 128 + k * 128, `Block ${p.wholeBlocks + k + 1}: padded`);
  }
  return element('div', {},
    element('p', { text: `${n} message bytes, then 0x80, zeros, and the length in bits as 128 bits.` }),
    element('p', { class: 'legend' },
      element('span', { class: 'b message', text: 'message' }), ' ', element('span', { class: 'b one', text: '0x80' }), ' ',
      element('span', { class: 'b zero', text: 'zeros' }), ' ', element('span', { class: 'b length', text: 'length' })),
    blocks);
}

const WORKING = ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'];

// One block at work. The block's trace comes once; the round is only shown.
function roundsView(input, blocks, state) {
  const view = element('section', { class: 'rounds', 'aria-label': 'One block, round by round' },
    element('h4', { text: 'One block, round by round' }));
  const controls = element('div', { class: 'stepper' });
  const blockField = element('input', { id: 'sha512-block', type: 'number', min: '1', max: String(blocks), value: String((state.block || 0) + 1) });
  if (blocks > 1) controls.append(element('label', { for: 'sha512-block', text: `Block (1 to ${blocks})` }), blockField);
  const previous = element('button', { type: 'button', class: 'secondary', text: 'Previous round' });
  const next = element('button', { type: 'button', class: 'secondary', text: 'Next round' });
  const slider = element('input', { id: 'sha512-round', type: 'range', min: '0', max: '80', value: String(state.round || 0) });
  controls.append(previous, element('label', { for: 'sha512-round', text: 'Round' }), slider, next);
  const words = element('div', { 'aria-live': 'polite' });
  const schedule = element('ol', { class: 'schedule', start: '0', 'aria-label': 'The message schedule, W0 to W79' });
  view.append(controls, words, element('h5', { text: 'The message schedule: W0–W15 are the block, each later word is made from four before it' }), schedule);
  let trace = null;

  const show = () => {
    const t = Number(slider.value);
    state.round = t;
    // A button that goes out of use while focused hands focus to the other
    // way, not to the page.
    const moveFrom = [previous, next].find((b) => b === document.activeElement);
    previous.disabled = t === 0;
    next.disabled = t === 80;
    if (moveFrom && moveFrom.disabled) (moveFrom === next ? previous : next).focus();
    const now = trace.working[t];
    const rows = now.map((word, k) => {
      const td = element('td', { text: word });
      if (t > 0 && (k === 0 || k === 4)) td.className = 'new';
      return [th(WORKING[k]), td];
    });
    words.replaceChildren(
      element('p', { text: t === 0 ? 'The working words start as the hash value the block starts from.' :
        `Round ${t} used W${t - 1} = ${trace.schedule[t - 1]}: a and e are new (marked); b, c, d and f, g, h are the words before them, moved along.` }),
      table(rows, `Block ${trace.block + 1} of ${trace.blocks}, ${t === 0 ? 'before round 1' : `after round ${t}`}`, 'working'));
    if (t > 0) {
      // The inside of the round, as the standard writes it.
      const r = trace.rounds[t - 1];
      const inside = [['Σ1(e)', r.sigma1], ['Ch(e, f, g)', r.ch], [`K${t - 1}`, r.k], [`W${t - 1}`, r.w],
        ['T1 = h + Σ1(e) + Ch(e, f, g) + K + W', r.t1], ['Σ0(a)', r.sigma0], ['Maj(a, b, c)', r.maj], ['T2 = Σ0(a) + Maj(a, b, c)', r.t2]];
      words.append(table(inside.map(([name, word]) => [th(name), element('td', { text: word })]),
        `Inside round ${t} (from the words before it); then e = d + T1 and a = T1 + T2`, 'inside'));
    }
    if (t === 80) {
      words.append(element('p', { text: 'Added word by word to the hash value the block started from, they give the next hash value:' }),
        element('p', { class: 'digest', text: trace.after.join(' ') }));
    }
    schedule.querySelectorAll('li').forEach((li, k) => {
      if (k === t - 1) li.setAttribute('aria-current', 'step');
      else li.removeAttribute('aria-current');
    });
  };

  const load = async () => {
    const wanted = Math.min(Math.max(Math.trunc(Number(blockField.value)) || 1, 1), blocks) - 1;
    // The field says what is shown: a block past the last reads as the last.
    blockField.value = String(wanted + 1);
    state.block = wanted;
    trace = await window.pictureOf('sha512_rounds', input, wanted);
    schedule.replaceChildren(...trace.schedule.map((word, k) => element('li', {},
      element('span', { class: 'label', text: `W${k}` }), ' ', word)));
    show();
  };
  slider.addEventListener('input', show);
  previous.addEventListener('click', () => {
    slider.value = String(Number(slider.value) - 1);
    show();
  });
  next.addEventListener('click', () => {
    slider.value = String(Number(slider.value) + 1);
    show();
  });
  blockField.addEventListener('change', load);
  return { view, ready: load() };
}

// The bits of a digest in hexadecimal.
const bitsOf = (hex) => Array.from(hex, (digit) => parseInt(digit, 16).toString(2).padStart(4, '0')).join('');

function avalancheView(input, length, state) {
  const view = element('section', { class: 'avalanche', 'aria-label': 'One bit flipped' },
    element('h4', { text: 'One bit flipped' }));
  if (length === 0) {
    view.append(element('p', { text: 'The empty message has no bit to flip: type a message to see the avalanche.' }));
    return { view, ready: Promise.resolve() };
  }
  const bitField = element('input', { id: 'sha512-bit', type: 'number', min: '0', max: String(8 * length - 1), value: String(Math.min(state.bit || 0, 8 * length - 1)) });
  const result = element('div', { 'aria-live': 'polite' });
  view.append(element('div', { class: 'stepper' },
    element('label', { for: 'sha512-bit', text: `Bit to flip (0 to ${8 * length - 1}; 0 is the first byte's highest)` }), bitField), result);

  const load = async () => {
    const bit = Math.min(Math.max(Math.trunc(Number(bitField.value)) || 0, 0), 8 * length - 1);
    // The field says what is shown: a bit past the last reads as the last.
    bitField.value = String(bit);
    state.bit = bit;
    const p = await window.pictureOf('sha512_avalanche', input, bit);
    const one = bitsOf(p.digest), other = bitsOf(p.flippedDigest);
    let differ = 0;
    const grid = element('div', { class: 'bits', role: 'img' });
    for (let k = 0; k < 512; k++) {
      const changed = one[k] !== other[k];
      differ += changed;
      grid.append(element('span', { class: changed ? 'bit changed' : 'bit' }));
    }
    grid.setAttribute('aria-label', `${differ} of the 512 digest bits differ`);
    const marked = (hex, against) => element('p', { class: 'digest' }, ...Array.from(hex, (digit, k) =>
      (digit === against[k] ? digit : element('mark', { text: digit }))));
    result.replaceChildren(
      element('p', { text: `Byte ${Math.floor(bit / 8) + 1} of the message, bit ${bit % 8} from its highest: the message becomes ${textOf(p.flippedMessage)}` }),
      element('p', { class: 'caption', text: 'Digest of the message' }), marked(p.digest, p.flippedDigest),
      element('p', { class: 'caption', text: 'Digest with the bit flipped (differing digits marked)' }), marked(p.flippedDigest, p.digest),
      element('p', { class: 'count', text: `${differ} of the 512 bits differ (about half, whichever bit is flipped).` }),
      grid, element('p', { class: 'legend' }, element('span', { class: 'bit changed' }), ' a bit that differs ',
        element('span', { class: 'bit' }), ' a bit that is the same'));
  };
  bitField.addEventListener('change', load);
  return { view, ready: load() };
}

DRAW.sha512 = (p, into, state, input) => {
  const rounds = roundsView(input, Math.ceil((p.length + 17) / 128), state);
  const avalanche = avalancheView(input, p.length, state);
  into.append(paddedBlocks(p), element('p', { class: 'digest', text: `Digest: ${p.digest}` }), rounds.view, avalanche.view);
  return Promise.all([rounds.ready, avalanche.ready]);
};
