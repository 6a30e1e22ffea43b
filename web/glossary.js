// The page's few terms, explained where each is first used on a tab: the
// word becomes a button that opens its meaning in place, in square
// brackets after it, and a printed page shows every meaning. Only the page's own sentences
// are looked through, never what a program printed or a learner typed.
'use strict';

const GLOSSARY = [
  ['codebreaker', 'this project\'s eighth program: it breaks the other programs\' ciphers and says how sure it is'],
  ['index of coincidence', 'the chance that two letters drawn from the text are the same letter: about 0.066 for English, 0.038 for letters at random'],
  ['Kasiski', 'Kasiski\'s test: a group of letters that repeats in a cipher text is often the same plain text under the same key letters, so the key\'s length divides the distance between them'],
  ['unsure', 'codebreaker\'s verdict when the text cannot tell: too short, another key or cipher reads almost as well, or the text does not read as English'],
  ['primitive root', 'a number whose powers modulo the prime give every number from 1 to the prime less one'],
  ['discrete logarithm', 'the power x for which g^x mod p is a given number: easy to check, hard to find for a large prime'],
  ['digest', 'the fixed-size value a hash function gives for a message: 512 bits, 128 hexadecimal digits, for SHA-512'],
  ['filler', 'an x put between two like letters that would fall in one pair, and after a last letter left alone'],
  ['Pohlig-Hellman', 'the logarithm found one prime factor of p − 1 at a time, in the small group of each, and the pieces joined by the Chinese remainder theorem: a p − 1 of small factors falls however large p is'],
  ['baby-step giant-step', 'a walk that stores about √q powers of the root (the baby steps), then jumps √q at a time (the giant steps) until it lands on one: about √q steps, and √q numbers kept'],
  ['Pollard\'s rho', 'a walk through the group by steps that look random, which meets itself after about √q steps: as quick as baby-step giant-step, keeping almost nothing'],
  ['index calculus', 'the logarithms of the small primes found at once, by sieving for numbers near √p made of them alone and solving the equations those give; then any number\'s logarithm from one more such number: far quicker than a walk for a large prime'],
  ['number field sieve', 'the quickest attack known on a large prime: the index calculus carried into number fields, where the numbers sieved are far smaller; it broke 512-bit primes (Logjam, 2015) and a 795-bit one (2019)'],
];

// The page's own sentences in a part of the page: those always in view
// first, then those of the closed "How it works", so that a term becomes a
// button where a learner first meets it.
const GLOSSARY_PROSE = ['.changes, .break > p, .any > p', 'details.about p'];

function explainTerms(part, prefix) {
  const sentences = GLOSSARY_PROSE.flatMap((selector) => [...part.querySelectorAll(selector)]);
  GLOSSARY.forEach(([term, meaning], k) => {
    // The term or its plural: "fillers" is a use of "filler".
    const pattern = new RegExp(`\\b${term}s?\\b`);
    for (const sentence of sentences) {
      for (const node of [...sentence.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE)) {
        const found = node.data.match(pattern);
        if (!found) continue;
        const rest = node.splitText(found.index);
        rest.splitText(found[0].length);
        const id = `${prefix}-term-${k}`;
        const button = element('button', { type: 'button', class: 'term', 'aria-expanded': 'false', 'aria-controls': id, text: found[0] });
        const definition = element('span', { class: 'definition', id, text: ` [${meaning}]` });
        definition.hidden = true;
        button.addEventListener('click', () => {
          definition.hidden = !definition.hidden;
          button.setAttribute('aria-expanded', String(!definition.hidden));
        });
        rest.replaceWith(button, definition);
        return;
      }
    }
  });
}

window.addEventListener('DOMContentLoaded', () => {
  for (const panel of document.querySelectorAll('#panels > .panel')) explainTerms(panel, panel.id);
  const any = document.querySelector('.break.any');
  if (any) explainTerms(any, 'any');
});
