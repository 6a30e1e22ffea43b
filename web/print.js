// Printing: a handout of the open tab. Every "How it works" opens for the
// print and closes again after it, as the learner left it, and the address
// that brings this view back is printed under the title.
'use strict';

(() => {
  const address = element('p', { class: 'print-only print-address' });
  document.querySelector('header').append(address);
  let opened = [];
  window.addEventListener('beforeprint', () => {
    opened = [...document.querySelectorAll('details:not([open])')];
    for (const details of opened) details.open = true;
    address.textContent = `This view on the page: ${location.href}`;
  });
  window.addEventListener('afterprint', () => {
    for (const details of opened) details.open = false;
    opened = [];
  });
})();
