// The Diffie-Hellman picture: what each side keeps, sends and computes, by
// the program's own power function.
'use strict';

window.DRAW = window.DRAW || {};

DRAW.dh_exchange = (p, into) => {
  const side = (who, own, sent, got, secret) => element('div', { class: 'party' },
    element('h4', { text: who }),
    element('p', { text: `keeps ${own} secret` }),
    element('p', { text: `sends ${p.g}^${own} mod ${p.p} = ${sent}` }),
    element('p', { text: `receives ${got}` }),
    element('p', { class: 'secret', text: `secret ${got}^${own} mod ${p.p} = ${secret}` }));
  into.append(element('div', { class: 'parties' },
    side('A', p.a, p.publicA, p.publicB, p.secretA),
    side('B', p.b, p.publicB, p.publicA, p.secretB)),
  element('p', { text: p.secretA === p.secretB ? 'Both secrets are equal.' : 'The secrets differ.' }));
  if (!p.prime) into.append(element('p', { class: 'warning', text: `${p.p} is not a prime: the program warns.` }));
  else if (!p.root) into.append(element('p', { class: 'warning', text: `${p.g} is not a primitive root: the program warns.` }));
};
