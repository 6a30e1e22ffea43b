// Charts that the Break it panels draw: columns for a few values, a line
// for many. Each says in words what it draws, for a screen reader, and
// takes its sizes through the style object, never through markup.
'use strict';

const SVG = 'http://www.w3.org/2000/svg';
function svg(tag, attributes = {}, ...children) {
  const node = document.createElementNS(SVG, tag);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
  for (const child of children) node.append(child);
  return node;
}

// Columns for each label: one bar a series, heights from the smallest to
// the largest value of all series; the marked label stands out.
function columnChart({ caption, labels, series, marked = -1 }) {
  const all = series.flatMap((s) => s.values);
  const low = Math.min(0, ...all), high = Math.max(...all);
  const grid = element('div', { class: 'columns', role: 'img' });
  grid.style.gridTemplateColumns = `repeat(${labels.length}, minmax(0, 1fr))`;
  // Labels of two characters or more, side by side in 26 narrow columns, run
  // together on a phone: then only every fifth is written, and the answer's,
  // which stands alone (no fifth within two columns of it).
  const thin = labels.length > 12 && Math.max(...labels.map((l) => l.length)) > 1;
  const written = (k) => !thin || k === marked || (k % 5 === 0 && (marked < 0 || Math.abs(k - marked) > 2));
  labels.forEach((label, k) => {
    const column = element('div', { class: k === marked ? 'column marked' : 'column' });
    const bars = element('div', { class: 'bars' });
    for (const s of series) {
      const bar = element('span', { class: `bar ${s.className}` });
      bar.style.height = `${Math.max(2, (100 * (s.values[k] - low)) / (high - low || 1))}%`;
      bar.title = `${label}: ${s.name} ${s.format ? s.format(s.values[k]) : s.values[k]}`;
      bars.append(bar);
    }
    column.append(bars, element('span', { class: 'label', text: written(k) ? label : '' }));
    grid.append(column);
  });
  const described = series.map((s) => `${s.name}: ` + labels.map((l, k) => `${l} ${s.format ? s.format(s.values[k]) : s.values[k]}`).join(', ')).join('; ');
  grid.setAttribute('aria-label', `${caption}. ${described}`);
  const legend = series.length > 1 || marked >= 0 ? element('p', { class: 'legend' },
    ...series.map((s) => element('span', {}, element('span', { class: `swatch ${s.className}` }), ` ${s.name} `)),
    ...(marked >= 0 ? [element('span', {}, element('span', { class: 'swatch marked' }), ' the answer')] : [])) : '';
  return element('figure', { class: 'chart' }, element('figcaption', { text: caption }), grid, legend);
}

// Round values from lo to hi, about `count` of them, a step of 1, 2 or 5
// times a power of ten apart (whole numbers when `whole`).
function ticks(lo, hi, count = 4, whole = false) {
  const raw = (hi - lo || 1) / count;
  const power = 10 ** Math.floor(Math.log10(raw));
  let step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= raw);
  if (whole) step = Math.max(1, Math.round(step));
  const values = [];
  for (let v = Math.ceil(lo / step) * step; v <= hi + step * 1e-9; v += step) values.push(Number(v.toPrecision(12)));
  return values;
}

// Labels along an axis at their places, as text beside the box. `place`
// gives a value's share of the axis, 0 to 1; the labels at the ends are
// kept inside it.
function axisLabels(className, values, format, place) {
  const labels = element('div', { class: className, 'aria-hidden': 'true' });
  for (const v of values) {
    const share = place(v);
    const label = element('span', { text: format(v) });
    if (className === 'y-labels') label.style.bottom = `${(100 * share).toFixed(2)}%`;
    else {
      label.style.left = `${(100 * share).toFixed(2)}%`;
      label.style.transform = `translateX(${share < 0.05 ? 0 : share > 0.95 ? -100 : -50}%)`;
    }
    labels.append(label);
  }
  // The y labels stand clear of the box: as wide as the widest of them.
  if (className === 'y-labels') labels.style.width = `${Math.max(...values.map((v) => format(v).length)) + 0.5}ch`;
  return labels;
}

// A line through many points, [x, y], on a box that scales to its width,
// with round values marked along both axes; the marked point (if any)
// circled and named, beside the line rather than on it, as a point of its
// own (`markedText` says it in words, where the axes' format would round it
// away). Points that are a few picked from many (`dots`) are drawn as dots,
// not joined, since nothing lies between them. The axis labels are text
// beside the box, not in it, so that they keep their size on a phone.
function lineChart({ caption, points, marked = null, markedName = 'the answer', markedText = null, xName, yName, yFormat = (y) => y.toFixed(2), xFormat = String, wholeX = true, wholeY = false, dots = false }) {
  const width = 600, height = 200, pad = 12;
  const all = marked ? [...points, marked] : points;
  const xs = all.map((p) => p[0]), ys = all.map((p) => p[1]);
  const x0 = Math.min(...xs), x1 = Math.max(...xs), y0 = Math.min(...ys), y1 = Math.max(...ys);
  const across = (v) => (v - x0) / (x1 - x0 || 1), up = (v) => (v - y0) / (y1 - y0 || 1);
  const x = (v) => pad + across(v) * (width - 2 * pad);
  const y = (v) => height - pad - up(v) * (height - 2 * pad);
  const xTicks = ticks(x0, x1, 5, wholeX), yTicks = ticks(y0, y1, 4, wholeY);
  const picture = svg('svg', { viewBox: `0 0 ${width} ${height}`, class: 'line-chart', role: 'img', preserveAspectRatio: 'none' },
    ...yTicks.map((v) => svg('line', { x1: 0, y1: y(v), x2: width, y2: y(v), class: 'grid', 'vector-effect': 'non-scaling-stroke' })),
    svg('line', { x1: 0, y1: height - 1, x2: width, y2: height - 1, class: 'axis' }),
    svg('line', { x1: 1, y1: 0, x2: 1, y2: height, class: 'axis' }),
    ...(dots ? points.map((p) => svg('ellipse', { cx: x(p[0]), cy: y(p[1]), rx: 3, ry: 3, class: 'dot', 'vector-effect': 'non-scaling-stroke' })) :
      [svg('polyline', { points: points.map((p) => `${x(p[0]).toFixed(1)},${y(p[1]).toFixed(1)}`).join(' '), class: 'line', 'vector-effect': 'non-scaling-stroke' })]));
  if (marked) picture.append(svg('ellipse', { cx: x(marked[0]), cy: y(marked[1]), rx: 7, ry: 7, class: 'marked', 'vector-effect': 'non-scaling-stroke' }));
  const where = marked ? markedText || `${xFormat(marked[0])}, ${yFormat(marked[1])}` : '';
  picture.setAttribute('aria-label', `${caption}: ${yName} against ${xName}, from ${xFormat(x0)} to ${xFormat(x1)}` +
    (marked ? `; ${markedName} at ${where}` : ''));
  // The labels' places are the values' places in the box, padding and all.
  const share = (v, of) => (pad + of(v) * ((of === up ? height : width) - 2 * pad)) / (of === up ? height : width);
  const plot = element('div', { class: 'plot' },
    axisLabels('y-labels', yTicks, yFormat, (v) => share(v, up)),
    picture, element('span'),
    axisLabels('x-labels', xTicks, xFormat, (v) => share(v, across)));
  return element('figure', { class: 'chart' }, element('figcaption', { text: caption }), plot,
    element('p', { class: 'note', text: `across: ${xName}; up: ${yName}` + (marked ? `; circled: ${markedName} (${where})` : '') }));
}
