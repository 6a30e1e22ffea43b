// What each attack saw, drawn beside its answer: the letter counts and
// scores of the keys, the index of coincidence of each key length, and the
// cost of the exchange's attack against the prime's size.
'use strict';

const LETTERS = 'abcdefghijklmnopqrstuvwxyz'.split('');

// Ordinals for the captions: 1st, 2nd, 3rd, 4th …
const ordinal = (n) => `${n}${n % 100 >= 11 && n % 100 <= 13 ? 'th' : ['th', 'st', 'nd', 'rd'][n % 10] || 'th'}`;

// Where a bar stands among others, in words: "the tallest bar", "the 3rd
// tallest bar", "tied with 2 others for the tallest bar".
function standing(values, at) {
  const above = values.filter((v) => v > values[at]).length;
  const tied = values.filter((v, k) => v === values[at] && k !== at).length;
  const place = above === 0 ? 'the tallest bar' : `the ${ordinal(above + 1)} tallest bar`;
  return tied ? `tied with ${tied} other${tied === 1 ? '' : 's'} for ${place}` : place;
}

// The index of coincidence chart's caption: where its tallest bar stands
// against the key length found, as the bars show it.
function coincidenceCaption(coincidence, length) {
  const tallest = coincidence.indexOf(Math.max(...coincidence)) + 1;
  const head = `Index of coincidence of each key length's columns (English: about 0.066); the key found has ${length} letter${length === 1 ? '' : 's'}, marked`;
  if (tallest === length) return `${head}, and its bar is the tallest`;
  if (tallest % length === 0) return `${head}; the tallest bar is at ${tallest}, a multiple of it: columns of a multiple of the key's length are shifted alike too, and fewer letters a column let chance lift them`;
  return `${head}; the tallest bar is at ${tallest}, not a multiple of it: on this text the index alone does not show the length, which was chosen by how English each length's best key reads`;
}

// A column's caption: the key letter, and where English's commonest
// letter e lands under it among the column's letters.
function columnCaption(k, letter, counts) {
  const shift = LETTERS.indexOf(letter.toLowerCase());
  const e = (shift + 4) % 26, lands = LETTERS[e];
  const letters = counts.reduce((a, b) => a + b, 0);
  const held = counts[e] === 0 ? `none of this column's ${letters} letters is ${lands}` :
    `${lands} is ${counts[e]} of this column's ${letters} letters, ${standing(counts, e)}`;
  return `Column ${k + 1}: key letter ${letter}, a shift of ${shift}. English's commonest letter e lands on ${lands} (marked); ${held}. ` +
    'The shift was chosen by how the whole decryption reads, not by e alone';
}

const BREAK_DRAW = {
  caesar(r) {
    const total = r.counts.reduce((a, b) => a + b, 0) || 1;
    const best = Number(r.key);
    const next = r.scores.reduce((k, v, j) => (j !== best && (k < 0 || v > r.scores[k]) ? j : k), -1);
    return [
      columnChart({ caption: `The cipher text's ${total} letters beside English's`, labels: LETTERS, series: [
        { name: 'cipher text', className: 'ours', values: r.counts.map((c) => c / total), format: (v) => `${(100 * v).toFixed(1)} %` },
        { name: 'English', className: 'english', values: r.english, format: (v) => `${(100 * v).toFixed(1)} %` }] }),
      columnChart({ caption: `How English each key reads (the score of every shift): shift ${best} reads best at ${r.scores[best].toFixed(2)}, ` +
        `${(r.scores[best] - r.scores[next]).toFixed(2)} above the next, shift ${next}`, labels: r.scores.map((_, k) => String(k)),
        series: [{ name: 'score', className: 'ours', values: r.scores, format: (v) => v.toFixed(2) }], marked: best }),
    ];
  },
  vigenere(r) {
    const charts = [columnChart({ caption: coincidenceCaption(r.coincidence, r.key.length),
      labels: r.coincidence.map((_, k) => String(k + 1)),
      series: [{ name: 'index of coincidence', className: 'ours', values: r.coincidence, format: (v) => v.toFixed(3) }],
      marked: r.key.length - 1 })];
    charts.push(element('p', { text: r.kasiski.length ? `Kasiski's repeated sequences point to key lengths ${r.kasiski.slice(0, 6).join(', ')}.` :
      'No sequence repeats, so Kasiski\'s test has nothing to say.' }));
    r.columns.forEach((counts, k) => {
      const letter = r.key[k];
      charts.push(columnChart({ caption: columnCaption(k, letter, counts),
        labels: LETTERS, series: [{ name: 'letters', className: 'ours', values: counts }],
        marked: (LETTERS.indexOf(letter.toLowerCase()) + 4) % 26 }));
    });
    return charts;
  },
  railfence(r) {
    const best = r.scores.find((p) => String(p[0]) === r.key);
    const rails = r.scores.map((p) => p[0]);
    return [lineChart({ caption: `How English each number of rails reads: the ${r.scores.length} that read best, from ${Math.min(...rails)} to ${Math.max(...rails)} rails, ` +
      // Past 20,000 bytes the ranking reads the text's start, as codebreaker does.
      `each scored on ${r.plain.length > 20000 ? 'the first 20,000 bytes of the text' : 'the whole text'}; ${r.key} rails read best, at ${best[1].toFixed(2)}`,
    points: [...r.scores].sort((a, b) => a[0] - b[0]), marked: best, xName: 'rails', yName: 'score', dots: true })];
  },
};

// The exchange's answer: the factors of p - 1 with the method each took,
// and the lesson on key sizes from codebreaker's cost model.
function exchangeAnswer(result, bits) {
  const factors = [[element('th', { scope: 'col', text: 'factor of p − 1' }), element('th', { scope: 'col', text: 'method' })],
    ...result.factors.map((f) => [f.q, f.method])];
  const lesson = [['bits', 'generic walk', 'index calculus', 'number field sieve', 'NIST security'].map((t) => element('th', { scope: 'col', text: t })),
    // The rows and cells of codebreaker dh's own lesson, as it prints them.
    ...result.lesson.filter((r) => r.inLesson).map((r) => [String(r.bits), r.walkText, r.indexCalculusText, r.numberFieldSieveText || '–', r.security ? `${r.security} bits` : '–'])];
  const points = result.lesson.filter((r) => r.bits <= 128).map((r) => [r.bits, Math.min(r.walk, r.indexCalculus) * Math.log10(2)]);
  // A browser's clock may count no finer than a millisecond (Firefox's
  // does): a run below that is drawn at it and said to be under it.
  const here = [bits, Math.log10(Math.max(result.seconds, 1e-3))];
  const estimate = estimateAt(points, bits);
  const largest = Math.max(0, ...result.factors.map((f) => BigInt(f.q.split('^')[0]).toString(2).length));
  return {
    answer: [element('pre', { class: 'final', text: `key: ${result.key}\nsecret: ${result.secret}` }),
      scrollRegion('The factors of p − 1, scrolls sideways', table(factors, 'The prime factors of p − 1, each with the method that took it', 'factors')),
      element('p', { text: `${result.steps.toLocaleString('en')} steps of the walks${result.sieved ? `, ${result.sieved.relations.toLocaleString('en')} relations sieved among ${result.sieved.primes.toLocaleString('en')} small primes` : ''}, in ${briefly(result.seconds)}.` })],
    drawing: [scrollRegion('The time to break larger primes, scrolls sideways', table(lesson, 'The time to break a prime of each size whose p − 1 is twice a prime, on one core (estimates)', 'lesson')),
      element('p', { text: 'The generic walk takes about the square root of the largest factor of p − 1 in steps; the index calculus and the number field sieve grow far more slowly. What protects a 2048-bit prime is the number field sieve\'s figure, the best attack known, which NIST rates at 112 bits of security: not the generic walk\'s. The sieve\'s figures hold to two breaks: 512 bits in about 10 core-years (Logjam, 2015) and 795 bits in about 3100 (2019).' }),
      lineChart({ caption: 'The time to break against the prime\'s size, to 128 bits, by the quicker of the walk and the index calculus (log scale), for a prime whose p − 1 is twice a prime; ' +
        `circled, this run: ${bits} bits in ${briefly(result.seconds)}` + (estimate === null ? '' : `, where the line gives ${briefly(10 ** estimate)}`) +
        (largest < bits - 1 ? ` (this p − 1 splits into factors of at most ${largest} bits, each taken on its own)` : ''), points,
        marked: here, markedName: 'this run', markedText: `${bits} bits, ${briefly(result.seconds)}`, xName: 'bits of the prime', yName: 'seconds, as a power of 10',
        yFormat: (v) => `10^${Math.round(v)}`, wholeY: true })],
  };
}

// The line's value at x, between its points; null outside them.
function estimateAt(points, at) {
  for (let k = 1; k < points.length; k++) {
    const [xa, ya] = points[k - 1], [xb, yb] = points[k];
    if (at >= xa && at <= xb) return xb === xa ? ya : ya + ((at - xa) / (xb - xa)) * (yb - ya);
  }
  return null;
}

// A time for a sentence: short ones in milliseconds, and below the
// browser's millisecond as that.
const briefly = (seconds) => (seconds < 0.001 ? 'under 1 ms' : seconds < 0.1 ? `${(1000 * seconds).toPrecision(2)} ms` : duration(seconds));

function duration(seconds) {
  const year = 365.25 * 24 * 3600;
  if (seconds < 60) return `${seconds.toFixed(seconds < 10 ? 2 : 0)} seconds`;
  if (seconds < 3600) return `${(seconds / 60).toFixed(1)} minutes`;
  if (seconds < 86400) return `${(seconds / 3600).toFixed(1)} hours`;
  if (seconds < year) return `${(seconds / 86400).toFixed(0)} days`;
  return `${(seconds / year).toPrecision(2)} years`;
}
