// "Break a cipher text": any cipher text, from a book, a puzzle or a
// friend, given to codebreaker any, which names the cipher and breaks it.
// The evidence, the table of ciphers and the answer are its own; this file
// moves bytes and draws.
'use strict';

// The table of the ciphers, each with its best key, ranked as codebreaker
// ranks them.
function suspectsTable(suspects) {
  const head = ['cipher', 'ranked', 'key', 'score', 'start of the text'].map((t) => element('th', { scope: 'col', text: t }));
  const rows = suspects.map((s) => (s.best
    ? [s.cipher, s.ranked.toFixed(2), s.best.key, s.score.toFixed(2), s.sameAs ? `(the same text as ${s.sameAs})` : textOf(s.best.text)]
    : [s.cipher, '–', '', '', `(${s.whyNot})`]));
  return scrollRegion('The ciphers, scrolls sideways', table([head, ...rows], 'Each cipher\'s best key, ranked by its score less what the freedom of its key buys', 'candidates'));
}

function anyPanel() {
  const panel = element('section', { class: 'break any', 'aria-labelledby': 'any-title' },
    element('h2', { id: 'any-title', text: 'Break a cipher text' }),
    element('p', { text: 'Paste a cipher text of unknown origin. codebreaker any weighs what the text shows (its letters, Playfair\'s marks, how English its letter counts are) and each attack\'s best answer, and names the cipher. The score says how English a text reads: about −4.5 for English, −8.5 for letters at random. Solved only when both the cipher and its key are sure.' }));
  const text = element('textarea', { id: 'any-text', rows: '3', spellcheck: 'false' });
  const start = element('button', { type: 'button', id: 'any-start', text: 'Name the cipher and break it' });
  const stop = element('button', { type: 'button', class: 'secondary', text: 'Stop' });
  stop.hidden = true;
  const status = element('p', { class: 'status', role: 'status' });
  const answer = element('div', { class: 'answer' });
  panel.append(element('div', { class: 'field' }, element('label', { for: 'any-text', text: 'Cipher text' }), text),
    blanksNote(text, BLANKS_SAY.any, 'any-drop-blanks'), element('div', { class: 'actions' }, start, stop), status, answer);

  // An answer belongs to the text it was found for: a change stops the
  // search and clears what was shown.
  const search = panelSearch(start, stop, status);
  let asked = 0;
  const clear = () => {
    asked += 1;
    part.broken = null;
    answer.replaceChildren();
    status.className = 'status';
    status.textContent = '';
  };
  const addressNote = element('p', { class: 'note address-note' });
  text.after(addressNote);
  // The text and the answer shown are kept in the page's address.
  const part = {
    name: 'any', config: { fields: [] }, fields: {}, state: {}, broken: null,
    breakField: {
      value: () => text.value || null,
      restore: (value) => {
        text.value = value;
        text.dispatchEvent(new Event('input'));
      },
      addressNote,
    },
    breakAgain: () => start.click(),
  };
  addressParts.push(part);
  text.addEventListener('input', () => {
    if (search.running) stopBreaking('any', 'the cipher text changed');
    clear();
    saveToAddressSoon(() => openTab);
  });
  stop.addEventListener('click', () => stopBreaking('any', 'the search was stopped'));
  start.addEventListener('click', async () => {
    clear();
    const mine = asked;
    const { result, took } = await search.run('Breaking…', () => window.breakWith({ kind: 'any', input: encoder.encode(text.value), seed: 1 }));
    if (mine !== asked) return;
    if (result.stopped || result.error) {
      status.className = 'status failed';
      status.textContent = result.stopped ? `Stopped: ${result.stopped} · ${took}` : 'codebreaker refused the cipher text';
      if (result.error) answer.append(element('p', { class: 'program-line error', text: result.error }));
      return;
    }
    status.className = result.solved ? 'status ok' : 'status unsure';
    status.textContent = result.solved ? `Solved in ${took}: ${result.cipher}` : `Unsure after ${took}: ${result.reason}`;
    part.broken = 1;
    saveToAddressSoon(() => openTab);
    answer.append(element('pre', { class: 'evidence', text: result.evidenceLines }), suspectsTable(result.suspects),
      element('pre', { class: 'final', text: `cipher: ${result.cipher}` }), verdictParagraph(result), finalLines(result));
  });
  return panel;
}

document.querySelector('main').append(anyPanel());
