// Break it on the SHA-512 tab: the word behind a digest, guessed by
// codebreaker sha512's own search in the breaker's worker, on the page's
// list of common words; then what the same guesses would cost against
// hashes made to be slow, and why a salt matters. This file moves bytes
// and draws.
'use strict';

// What the same guesses would take where the words are stored with a hash
// made to be slow, on this worker's one thread, at each hash's own cost.
// After a find they are the guesses up to the word, as the console says.
function slowLesson(result, searched) {
  const rows = [['hash', 'would take'].map((t) => element('th', { scope: 'col', text: t })),
    ...result.slow.map((h) => [h.name, duration(searched * h.seconds)])];
  const guesses = result.word !== null ? `The ${searched.toLocaleString('en')} guesses up to the word, against` :
    `The same ${searched.toLocaleString('en')} guesses against`;
  return [
    scrollRegion('The slow hashes, scrolls sideways', table(rows, `${guesses} a hash made to be slow, on this run's 1 thread (estimates)`, 'lesson')),
    element('p', { class: 'note', text: `(${result.source.replace(/\n/g, ' ')})` }),
    element('p', { text: 'A salt, random bytes stored beside each digest and hashed with the word, makes each digest a search of its own: one search then serves one digest, not every digest of a leaked list at once, and no table worked out beforehand serves at all.' }),
  ];
}

// The answer as the console gives it: what was searched, the rate, the
// lesson, the verdict and the word.
function guessAnswer(result) {
  const searched = result.parts.reduce((sum, p) => sum + p.guesses, 0);
  const rate = result.guesses / Math.max(result.seconds, 1e-6);
  const lines = result.parts.map((p, k) => `  ${p.size.toLocaleString('en')} ${p.size === 1 ? p.what.replace(/^words/, 'word') : p.what}: ` +
    (result.word && k === result.parts.length - 1 ? `found at ${p.guesses.toLocaleString('en')}` : 'not there'));
  const found = result.word !== null;
  return [
    element('pre', { class: 'evidence', text: `searched, in order:\n${lines.join('\n')}\nguesses: ${result.guesses.toLocaleString('en')} in ${briefly(result.seconds)}, ` +
      `${Math.round(rate).toLocaleString('en')} a second (${result.build}, this worker's one thread)` }),
    ...slowLesson(result, searched),
    element('p', { class: found ? 'verdict' : 'verdict unsure', text: found ? 'verdict: found' : 'verdict: not found' }),
    element('pre', { class: 'final', text: found ? `word: ${result.word === '' ? '(the empty word)' : textOf(result.word)}` :
      `next: the ${result.next.size.toLocaleString('en')} ${result.next.what} would take about ${duration(result.next.size / rate)} at this run's rate` }),
  ];
}

function guessPanel(section) {
  const id = (what) => `sha512-break-${what}`;
  const panel = element('section', { class: 'break', 'aria-labelledby': id('title') },
    element('h3', { id: id('title'), text: 'Break it' }),
    element('p', { text: 'The function is not broken, but a word is guessed. codebreaker sha512 hashes guesses until one gives the digest: here the page\'s list of the commonest English words (the console program tries Debian\'s 104,334), every number of up to 7 digits, the same words capitalised, in capitals, with digits or a year after and with a e i o s swapped for 4 3 1 0 5, then every word of lower-case letters of up to 5 characters, then of letters and digits. The page guesses on one core, two at a time in WebAssembly\'s vectors; the console program guesses eight at a time on every core.' }));
  const digest = element('input', { id: id('digest'), type: 'text', spellcheck: 'false', autocomplete: 'off', autocapitalize: 'off', 'aria-describedby': id('error') });
  const error = element('div', { class: 'error', id: id('error'), role: 'alert' });
  const start = element('button', { type: 'button', id: id('start'), text: 'Guess the word' });
  const stop = element('button', { type: 'button', class: 'secondary', text: 'Stop' });
  stop.hidden = true;
  const status = element('p', { class: 'status', role: 'status' });
  const answer = element('div', { class: 'answer' });
  const addressNote = element('p', { class: 'note address-note' });
  panel.append(element('div', { class: 'field' }, element('label', { for: id('digest'), text: 'Digest (the last run\'s, or paste one)' }), digest, addressNote, error),
    element('div', { class: 'actions' }, start, stop), status, answer);

  // The answer belongs to the digest it was found for: a change stops the
  // search and clears what was shown.
  const search = panelSearch(start, stop, status);
  let edited = false, asked = 0;
  const clear = () => {
    asked += 1;
    section.broken = null;
    answer.replaceChildren();
    error.replaceChildren();
    digest.removeAttribute('aria-invalid');
    status.className = 'status';
    status.textContent = '';
  };
  digest.addEventListener('input', () => {
    edited = true;
    const stopped = search.running;
    if (stopped) stopBreaking('sha512', 'the digest changed');
    clear();
    if (stopped) {
      status.className = 'status failed';
      status.textContent = 'Stopped: the digest changed';
    }
    section.changed();
  });
  section.afterRun.push(({ cipher }) => {
    if (edited) return;
    digest.value = cipher ? decoder.decode(cipher) : '';
    clear();
  });
  section.afterStale.push(() => {
    if (edited) return;
    digest.value = '';
    clear();
  });
  section.breakField = {
    value: () => (edited ? digest.value : null),
    restore: (value) => {
      digest.value = value;
      edited = true;
    },
    addressNote,
  };

  const guess = async () => {
    clear();
    const mine = asked;
    // The search says how far it has got, as the other panels tick.
    const began = performance.now();
    const guessing = (guesses) => `Guessing… ${guesses.toLocaleString('en')} guesses, ${((performance.now() - began) / 1000).toFixed(1)} s`;
    const { result, took } = await search.run('Guessing…', () => window.breakWith({ kind: 'guess', digest: digest.value.trim() }, undefined,
      ({ guesses }) => { if (mine === asked) status.textContent = guessing(guesses); }));
    if (mine !== asked) return;
    if (result.stopped) {
      status.className = 'status failed';
      status.textContent = `Stopped: ${result.stopped} · ${took}`;
      return;
    }
    if (result.error) {
      error.append(element('p', { class: 'program-line', text: result.error }));
      digest.setAttribute('aria-invalid', 'true');
      status.className = 'status failed';
      status.textContent = 'codebreaker refused the digest';
      return;
    }
    status.className = result.word !== null ? 'status ok' : 'status unsure';
    status.textContent = result.word !== null ? `Found in ${took}` : `Not found after ${took}`;
    answer.append(...guessAnswer(result));
    section.broken = 1;
    section.changed();
  };
  start.addEventListener('click', guess);
  onEnter(digest, () => { if (!start.disabled) start.click(); });
  stop.addEventListener('click', () => stopBreaking('sha512', 'the search was stopped'));
  section.breakAgain = () => guess();
  return panel;
}
