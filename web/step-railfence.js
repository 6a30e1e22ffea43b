// The rail fence, one byte at a time: first each byte of the text written
// on its rail along the zig-zag, then the rails read off from the top, the
// cipher text growing byte by byte, all from the program's own walk.
'use strict';

function railfenceSteps(p, state) {
  const labels = byteLabels(p.text), cipher = byteLabels(p.cipher);
  const n = labels.length, rails = Math.min(p.rails, n || 1);
  const view = element('section', { class: 'steps', 'aria-label': 'The zig-zag, one byte at a time' },
    element('h4', { text: 'One byte at a time' }));
  if (!n || p.rails < 1) {
    view.append(element('p', { class: 'note', text: 'The text has no bytes to step through.' }));
    return view;
  }
  // The place of the text that each place of the cipher text is read from.
  const readFrom = [];
  p.order.forEach((j, i) => { readFrom[j] = i; });
  const cells = Array.from({ length: rails }, () => labels.map(() => element('td')));
  const cipherCells = labels.map(() => element('td'));
  const grid = table([...cells.map((row, r) => [th(`rail ${r + 1}`), ...row]), [th('cipher'), ...cipherCells]], 'The rails and the cipher text so far', 'rails');
  const box = scrollRegion('The rails and the cipher text so far, scrolls sideways', grid);
  box.setAttribute('aria-live', 'off');  // the sentence above says what changed
  const said = element('p', { 'aria-live': 'polite' });

  const show = (step) => {
    const writing = step < n;
    const written = writing ? step : n - 1, read = writing ? -1 : step - n;
    labels.forEach((label, i) => {
      const cell = cells[p.rail[i]][i];
      cell.textContent = i <= written ? label.text : '';
      cell.title = i <= written ? label.title : '';
      cell.classList.toggle('now', writing ? i === step : i === readFrom[read]);
      cell.classList.toggle('read', p.order[i] <= read);
    });
    cipherCells.forEach((cell, j) => {
      cell.textContent = j <= read ? cipher[j].text : '';
      cell.classList.toggle('now', j === read);
    });
    if (writing) {
      const r = p.rail[step];
      const turn = step > 0 && rails > 1 && (r === 0 || r === rails - 1) ? `, where the zig-zag turns ${r === 0 ? 'down' : 'up'}` : '';
      said.textContent = `Writing: byte ${step + 1} of ${n}, ${labels[step].text}, goes on rail ${r + 1}${turn}.`;
      keepInView(box, cells[r][step], grid.querySelector('th').offsetWidth);
    } else {
      const i = readFrom[read];
      said.textContent = `Reading off rail ${p.rail[i] + 1}: byte ${read + 1} of the cipher text is ${cipher[read].text}, from place ${i + 1} of the text` +
        (read === n - 1 ? '. The program prints the cipher text in upper case.' : '.');
      keepInView(box, cells[p.rail[i]][i], grid.querySelector('th').offsetWidth);
    }
  };
  const { controls, start } = stepControls({ id: 'railfence-step', label: 'Step', steps: 2 * n, state, show });
  view.append(element('p', { text: `${n} steps write the text on the rails, then ${n} read them off.` }), controls, said, box);
  start();
  requestAnimationFrame(() => show(state.step));
  return view;
}
