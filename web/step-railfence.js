// The rail fence, one byte at a time: first each byte of the text written
// on its rail along the zig-zag, then the rails read off from the top, the
// cipher text growing byte by byte, all from the program's own walk.
'use strict';

function railfenceSteps(p, state) {
  const labels = byteLabels(p.text), cipher = byteLabels(p.cipher);
  const n = labels.length;
  const view = element('section', { class: 'steps', 'aria-label': 'The zig-zag, one byte at a time' },
    element('h4', { text: 'One byte at a time' }));
  if (!n || p.rails < 1) {
    view.append(element('p', { class: 'note', text: 'The text has no bytes to step through.' }));
    return view;
  }
  // Reading off needs the whole text on the rails: a text past what the
  // pictures module hands over is not stepped at all, rather than stepped
  // as if it were shorter.
  if (p.length > n) {
    view.append(element('p', { class: 'note', text: `The text is ${grouped(p.length)} bytes: step by step walks texts of up to ${grouped(STEPPED)} bytes, since reading off the rails needs the whole text on them.` }));
    return view;
  }
  // The place of the text that each place of the cipher text is read from.
  const readFrom = [];
  p.order.forEach((j, i) => { readFrom[j] = i; });
  const railsBox = scrollRegion('The rails, scrolls sideways');
  const cipherBox = scrollRegion('The cipher text so far, scrolls sideways');
  railsBox.setAttribute('aria-live', 'off');  // the sentence above says what changed
  cipherBox.setAttribute('aria-live', 'off');
  const said = element('p', { 'aria-live': 'polite' });
  const textWindow = stepWindow(railsBox), cipherWindow = stepWindow(cipherBox);

  // The rails about text place `focus`: the bytes written so far, those
  // read off marked. Only the rails the window reaches are drawn.
  const drawRails = (focus, written, read) => textWindow.draw(focus, n, (places) => {
    const top = Math.min(...places.map((i) => p.rail[i])), bottom = Math.max(...places.map((i) => p.rail[i]));
    const rows = [numberRow('byte', places)];
    for (let r = top; r <= bottom; r++) {
      rows.push([th(`rail ${r + 1}`), ...places.map((i) => {
        if (p.rail[i] !== r || i > written) return element('td');
        const cell = byteCell(labels[i]);
        cell.classList.toggle('read', p.order[i] <= read);
        cell.classList.toggle('now', i === focus);
        return cell;
      })]);
    }
    return table(rows, `The rails: bytes ${grouped(places[0] + 1)} to ${grouped(places[places.length - 1] + 1)} of ${grouped(n)}, rails ${top + 1} to ${bottom + 1} of ${p.rails}`, 'rails');
  });
  // The cipher text up to place `read`, as the program prints it.
  const drawCipher = (read) => {
    if (read < 0) {
      cipherBox.replaceChildren(element('p', { class: 'note', text: `The rails are read off once all ${grouped(n)} bytes are on them.` }));
      return;
    }
    cipherWindow.draw(read, n, (places) => {
      const made = places.map((j) => byteCell(j <= read ? cipher[j] : { text: '' }));
      made[read - places[0]].classList.add('now');
      return table([numberRow('place', places), [th('cipher'), ...made]],
        `The cipher text so far: places ${grouped(places[0] + 1)} to ${grouped(places[places.length - 1] + 1)} of ${grouped(n)}`, 'steps');
    });
  };
  const show = (step) => {
    const writing = step < n;
    const written = writing ? step : n - 1, read = writing ? -1 : step - n;
    const focus = writing ? step : readFrom[read];
    drawRails(focus, written, read);
    drawCipher(read);
    if (writing) {
      const r = p.rail[step], last = Math.min(p.rails, n) - 1;
      const turn = step > 0 && last > 0 && (r === 0 || r === last) ? `, where the zig-zag turns ${r === 0 ? 'down' : 'up'}` : '';
      said.textContent = `Writing: byte ${grouped(step + 1)} of ${grouped(n)}, ${labels[step].text}, goes on rail ${r + 1}${turn}.`;
    } else {
      said.textContent = `Reading off rail ${p.rail[focus] + 1}: byte ${grouped(read + 1)} of the cipher text is ${cipher[read].text}, from place ${grouped(focus + 1)} of the text` +
        (read === n - 1 ? '. The program prints the cipher text in upper case, as here.' : '.');
    }
  };
  const { controls, start } = stepControls({ id: 'railfence-step', label: 'Step', steps: 2 * n, state, show });
  view.append(element('p', { text: `${grouped(n)} steps write the text on the rails, then ${grouped(n)} read them off.` }), controls, said, railsBox, cipherBox);
  start();
  textWindow.watch(() => show(state.step));
  cipherWindow.watch(() => show(state.step));
  return view;
}
