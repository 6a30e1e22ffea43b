// Printing: a handout of the open tab. Every "How it works" opens for the
// print and closes again after it, as the learner left it. What a screen
// shows only in part is printed whole: a field's whole text, and a table
// wider than the paper in blocks of columns, one under another, each with
// its row labels. Under the title goes the part of the address that brings
// this view back, which a student can add to the page's own address.
'use strict';

// px of the screen's cells that fit across an A4 or Letter page, where
// tables print at 8 pt, about two thirds of their size on the screen.
const PRINT_WIDTH = 960;

// The address of this view as a student can open it: a page opened from
// the teacher's disk is at a path no one else has, so only its view part.
function printedAddress() {
  if (location.protocol !== 'file:') return `This view on the page: ${location.href}`;
  return `This view on the page: index.html${location.hash} (add ${location.hash ? 'the part from #' : 'nothing'} to the address of your copy of the page)`;
}

// Each field's whole text beside it, for the print, which shows a field
// only as wide as it is.
function printWholeFields(panel) {
  return [...panel.querySelectorAll('input[type="text"], input[type="number"], input:not([type]), textarea')]
    .filter((field) => field.offsetParent !== null)
    .map((field) => {
      const whole = element('span', { class: 'print-only print-value', text: field.value || '(empty)' });
      field.classList.add('print-hidden');
      field.after(whole);
      return () => { field.classList.remove('print-hidden'); whole.remove(); };
    });
}

// A table too wide for the paper, copied in blocks of as many columns as
// fit, each with the row labels of the first column.
function printInBlocks(grid) {
  const rows = [...grid.rows].map((row) => [...row.cells]);
  const labelled = rows.every((cells) => cells[0] && cells[0].tagName === 'TH');
  const label = labelled ? Math.max(...rows.map((cells) => cells[0].offsetWidth)) : 0;
  const columns = Math.max(...rows.map((cells) => cells.length)) - (labelled ? 1 : 0);
  const width = (c) => Math.max(...rows.map((cells) => (cells[c + (labelled ? 1 : 0)] || { offsetWidth: 0 }).offsetWidth));
  const blocks = [];
  for (let from = 0, used = 0, c = 0; c <= columns; c++) {
    const w = c < columns ? width(c) : 0;
    if (c === columns || (used + w > PRINT_WIDTH - label && c > from)) {
      blocks.push([from, c]);
      from = c;
      used = 0;
    }
    used += w;
  }
  const caption = grid.caption ? grid.caption.textContent : '';
  return blocks.map(([from, to]) => {
    const block = element('table', { class: grid.className });
    block.append(element('caption', { text: `${caption}${caption ? ': ' : ''}columns ${from + 1} to ${to} of ${columns}` }));
    for (const cells of rows) {
      const tr = element('tr');
      if (labelled) tr.append(cells[0].cloneNode(true));
      for (const cell of cells.slice(from + (labelled ? 1 : 0), to + (labelled ? 1 : 0))) tr.append(cell.cloneNode(true));
      block.append(tr);
    }
    return block;
  });
}

function printWideTables(panel) {
  return [...panel.querySelectorAll('.scroll')]
    .filter((box) => box.offsetParent !== null && box.querySelector(':scope > table') && box.scrollWidth > PRINT_WIDTH)
    .map((box) => {
      const copy = element('div', { class: 'print-only print-blocks' }, ...printInBlocks(box.querySelector(':scope > table')));
      box.classList.add('print-hidden');
      box.after(copy);
      return () => { box.classList.remove('print-hidden'); copy.remove(); };
    });
}

(() => {
  const address = element('p', { class: 'print-only print-address' });
  document.querySelector('header').append(address);
  let opened = [], undo = [];
  window.addEventListener('beforeprint', () => {
    opened = [...document.querySelectorAll('details:not([open])')];
    for (const details of opened) details.open = true;
    address.textContent = printedAddress();
    const shown = [...document.querySelectorAll('#panels > .panel, .break.any')].filter((p) => p.offsetParent !== null);
    undo = shown.flatMap((panel) => [...printWholeFields(panel), ...printWideTables(panel)]);
    // "Break a cipher text" is printed only when it holds a cipher text.
    const any = document.querySelector('.break.any');
    const anyText = any && any.querySelector('#any-text');
    if (anyText && !anyText.value.trim()) {
      any.classList.add('print-hidden');
      undo.push(() => any.classList.remove('print-hidden'));
    }
  });
  window.addEventListener('afterprint', () => {
    for (const details of opened) details.open = false;
    for (const put of undo) put();
    opened = [];
    undo = [];
  });
})();
