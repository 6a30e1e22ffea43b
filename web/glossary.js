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
];

// The page's own sentences in a part of the page, in order.
const GLOSSARY_PROSE = '.changes, details.about p, .break > p, .any > p';

function explainTerms(part, prefix) {
  const sentences = [...part.querySelectorAll(GLOSSARY_PROSE)];
  GLOSSARY.forEach(([term, meaning], k) => {
    const pattern = new RegExp(`\\b${term}\\b`);
    for (const sentence of sentences) {
      for (const node of [...sentence.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE)) {
        const found = node.data.search(pattern);
        if (found < 0) continue;
        const rest = node.splitText(found);
        rest.splitText(term.length);
        const id = `${prefix}-term-${k}`;
        const button = element('button', { type: 'button', class: 'term', 'aria-expanded': 'false', 'aria-controls': id, text: term });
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
