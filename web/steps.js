// Step-by-step views: a cipher's work one step at a time, taken by Previous
// and Next, a slider, or Play. Each step is a state of its own, kept in the
// view's `state.step` (and so in the page's address), drawn whole by the
// view's `show(step)`: going back is as exact as going on. Play moves on by
// itself until the last step or a press of Pause; with reduced motion asked
// for, it moves more slowly and nothing slides.
'use strict';

const PLAY_EVERY = { normal: 700, reduced: 1600 };  // ms a step while playing
const STEP_WINDOW = 40;  // places a step view draws at once
const STEPPED = 100000;  // bytes the pictures module hands a step view, at most

// A step view draws a window of its text, not the whole of it: up to 40
// places, as many as its box's width holds, so that a text of any length
// steps as fast as a short one and nothing scrolls sideways. The windows
// follow one another (places 1 to 40, 41 to 80 ...), so that the cells stay
// put while the steps move through them, and what a step shows depends on
// the step and the box's width alone. `draw(at, n, grid)` puts in the box
// the table that grid(places) makes of the window about place `at` of `n`,
// and makes it again once when the box holds a window of another size;
// `watch(show)` shows the step again when the box's width changes (a tab
// shown, a phone turned).
function stepWindow(box) {
  let size = STEP_WINDOW;
  const around = (at, n) => {
    const from = Math.max(0, Math.min(Math.floor(at / size) * size, n - size));
    return placesFrom(from, Math.min(n, from + size));
  };
  // Whether the window must be of another size to fill the box.
  const resized = (grid, places) => {
    // A box not on the screen (a hidden tab) has no width: the full window.
    const label = grid.querySelector('th').offsetWidth;
    const fits = !box.clientWidth || !places ? STEP_WINDOW :
      Math.max(3, Math.min(STEP_WINDOW, Math.floor((box.clientWidth - label) / ((grid.offsetWidth - label) / places))));
    if (fits === size || (places < size && fits >= places)) return false;
    size = fits;
    return true;
  };
  const draw = (at, n, grid) => {
    for (let tries = 0; tries < 2; tries++) {
      const places = around(at, n);
      const drawn = grid(places);
      box.replaceChildren(drawn);
      if (!resized(drawn, places.length)) return;
    }
  };
  const watch = (show) => {
    let width = -1;
    const observer = new ResizeObserver(() => {
      if (!box.isConnected) return observer.disconnect();
      if (box.clientWidth !== width) show();
      width = box.clientWidth;
    });
    observer.observe(box);
  };
  return { draw, watch };
}

// The places from `from` up to `to`, and the row that numbers them.
const placesFrom = (from, to) => Array.from({ length: to - from }, (_, k) => from + k);
const numberRow = (label, places) => [th(label), ...places.map((k) => k + 1)];
const grouped = (n) => n.toLocaleString('en');

function stepControls({ id, label, steps, state, show }) {
  const last = steps - 1;
  const previous = element('button', { type: 'button', class: 'secondary', text: 'Previous' });
  const play = element('button', { type: 'button', class: 'secondary', 'aria-pressed': 'false', text: 'Play' });
  const next = element('button', { type: 'button', class: 'secondary', text: 'Next' });
  const slider = element('input', { id, type: 'range', min: '0', max: String(last), value: String(Math.min(state.step || 0, last)) });
  const controls = element('div', { class: 'stepper' }, previous, play, next, element('label', { for: id, text: label }), slider);
  let timer = null;

  const go = (step) => {
    const at = Math.min(Math.max(step, 0), last);
    slider.value = String(at);
    state.step = at;
    // A button that goes out of use while focused hands focus to the other
    // way, not to the page.
    const moveFrom = [previous, next].find((b) => b === document.activeElement);
    previous.disabled = at === 0;
    next.disabled = at === last;
    if (moveFrom && moveFrom.disabled) (moveFrom === previous ? next : previous).focus();
    show(at);
    // Slider, buttons and Play all tell the page the view changed.
    controls.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const pause = () => {
    clearInterval(timer);
    timer = null;
    play.textContent = 'Play';
    play.setAttribute('aria-pressed', 'false');
  };
  const reduced = () => window.matchMedia('(prefers-reduced-motion: reduce)').matches;
  play.addEventListener('click', () => {
    if (timer) return pause();
    if (state.step >= last) go(0);
    play.textContent = 'Pause';
    play.setAttribute('aria-pressed', 'true');
    timer = setInterval(() => {
      // A view no longer on the page (a new run drew another) stops.
      if (!controls.isConnected || state.step >= last) return pause();
      go(state.step + 1);
    }, reduced() ? PLAY_EVERY.reduced : PLAY_EVERY.normal);
  });
  previous.addEventListener('click', () => { pause(); go(state.step - 1); });
  next.addEventListener('click', () => { pause(); go(state.step + 1); });
  slider.addEventListener('input', (event) => {
    if (event.target !== slider) return;
    pause();
    go(Number(slider.value));
  });
  return { controls, start: () => go(Number(slider.value)) };
}

// Scrolls a box sideways, and only sideways, so that a cell is in view past
// the box's sticky row labels (`labelWidth` px): the page itself stays
// where the learner put it.
function keepInView(box, cell, labelWidth = 0) {
  if (!cell || !box.clientWidth) return;
  // Where the cell lies in the box's scrolled content, whatever element its
  // offsets would be measured from (a table cell's is the table, which need
  // not start where the box does).
  const left = cell.getBoundingClientRect().left - box.getBoundingClientRect().left - box.clientLeft + box.scrollLeft;
  const right = left + cell.getBoundingClientRect().width;
  // Whole pixels, rounded the way that keeps the whole cell in view.
  if (left - labelWidth < box.scrollLeft) box.scrollLeft = Math.floor(left - labelWidth);
  else if (right > box.scrollLeft + box.clientWidth) box.scrollLeft = Math.ceil(right - box.clientWidth);
}
