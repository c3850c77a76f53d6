// The page: moves the fields' texts and keys to the calculator (C++ compiled
// to WebAssembly, hygrel-web.mjs) and shows what it answers; draws the
// chart's primitives as SVG. Every rule of the calculator is in the module.
import createHygrelWeb from './hygrel-web.mjs';

const FIELDS = ['DB', 'RH', 'X', 'DP', 'H', 'WB', 'V'];
// The key codes of hygrel_web_key.
// Alt, Meta and AltGraph alone are modifiers, as Control is.
const KEYS = { Enter: 0, ArrowUp: 1, ArrowDown: 2, ArrowLeft: 3, ArrowRight: 4, Shift: 5, Control: 6,
               Alt: 6, Meta: 6, AltGraph: 6 };
const COPY = 7, OTHER = 8, TAB = 9, SHIFT_TAB = 10;
const SVG_NS = 'http://www.w3.org/2000/svg';
const $ = (id) => document.getElementById(id);
const field = (i) => $('field-' + FIELDS[i]);

let hygrel;
const ask = (name, types = [], args = []) => JSON.parse(hygrel.ccall(name, 'string', types, args));
const textsJoined = () => FIELDS.map((_, i) => field(i).value).join('\n');

function stored(key, fallback) {
  try { return localStorage.getItem(key) || fallback; } catch { return fallback; }
}
function store(key, value) {
  try { localStorage.setItem(key, value); } catch { /* private mode: not remembered */ }
}

function showTexts(texts) { texts.forEach((t, i) => { field(i).value = t; }); }
function say(message) { $('message').textContent = message; }
function focusField(i) { const f = field(i); f.focus(); f.select(); }

function showView(view) {
  document.documentElement.lang = view.japanese ? 'ja' : 'en';
  view.labels.forEach((text, i) => {
    $('label-' + FIELDS[i]).textContent = text;
    field(i).setAttribute('aria-label', text);
  });
  $('pressure-shown').textContent = view.pressureLine;
  $('pressure-button').textContent = view.pressureButton;
  $('process-button').textContent = view.processButton;
  $('units').options[0].textContent = view.siOption;
  $('units').options[1].textContent = view.mksOption;
  $('chart').setAttribute('aria-label', view.chartTitle);
}

// The answer to a key or a click: texts to show, the focus, why not.
function apply(answer, { focus = true } = {}) {
  if (answer.action === 'pass') return;
  showTexts(answer.texts);
  say(answer.message);
  if (answer.action === 'show') {
    if (focus) focusField(answer.focus);
    drawChart();
  }
}

function keyCode(e) {
  if (e.key === 'Tab') return e.shiftKey ? SHIFT_TAB : TAB;
  if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'c' && !e.altKey) return COPY;
  return e.key in KEYS ? KEYS[e.key] : OTHER;
}

function onKeyDown(e, i) {
  if (e.isComposing) return;
  const answer = ask('hygrel_web_key', ['number', 'number', 'string'], [i, keyCode(e), textsJoined()]);
  switch (answer.action) {
    case 'focus':
      e.preventDefault();
      focusField(answer.focus);
      break;
    case 'copy':
      e.preventDefault();
      copyText(field(i));
      break;
    case 'clear-first':
      apply(answer);
      drawChart();
      break;
    case 'show':
      e.preventDefault();
      apply(answer);
      break;
  }
}

function copyText(input) {
  if (navigator.clipboard && window.isSecureContext) {
    navigator.clipboard.writeText(input.value).catch(() => {});
    return;
  }
  input.select();
  document.execCommand('copy');
}

// ---- chart ----

let chartSize = { width: 640, height: 440 };

function chartSizeNow() {
  // The box's inner width; a narrow screen gets a taller chart, so the plot
  // keeps a usable height beside the axis titles.
  const box = $('chart-box');
  const style = getComputedStyle(box);
  const inner = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  const width = Math.max(300, Math.floor(inner));
  const ratio = width < 500 ? 1.0 : 0.7;
  return { width, height: Math.round(Math.max(280, Math.min(width * ratio, 640))) };
}

function element(name, attributes) {
  const e = document.createElementNS(SVG_NS, name);
  for (const [k, v] of Object.entries(attributes)) if (v !== '' && v !== null) e.setAttribute(k, v);
  return e;
}

function drawChart() {
  if (!hygrel) return;
  chartSize = chartSizeNow();
  const chart = ask('hygrel_web_chart', ['number', 'number'], [chartSize.width, chartSize.height]);
  const svg = $('chart');
  svg.setAttribute('viewBox', `0 0 ${chart.width} ${chart.height}`);
  svg.setAttribute('width', chart.width);
  svg.setAttribute('height', chart.height);
  const parts = [element('rect', { width: chart.width, height: chart.height, fill: chart.background })];
  for (const p of chart.items) {
    if (p.k === 'polyline' || p.k === 'polygon') {
      parts.push(element(p.k, { points: p.points, fill: p.fill, stroke: p.stroke, 'stroke-width': p.width,
                                'stroke-dasharray': p.dash }));
    } else if (p.k === 'text') {
      if (p.halo) {
        parts.push(element('rect', { x: p.halo[0], y: p.halo[1], width: p.halo[2], height: p.halo[3],
                                     fill: chart.background, transform: p.rotate }));
      }
      const t = element('text', { x: p.x, y: p.y, 'font-size': p.size, 'text-anchor': p.anchor,
                                  'font-weight': p.bold ? 'bold' : '', transform: p.rotate, fill: p.fill });
      t.textContent = p.text;
      parts.push(t);
    } else if (p.k === 'circle') {
      const c = p.dot ? element('circle', { cx: p.x, cy: p.y, r: p.r, fill: p.colour, stroke: 'none' })
                      : element('circle', { cx: p.x, cy: p.y, r: p.r, fill: 'none', stroke: p.colour,
                                            'stroke-width': '1.5' });
      if (p.current) c.id = 'chart-state';
      parts.push(c);
    }
  }
  svg.replaceChildren(...parts);
}

function chartPoint(e) {
  const svg = $('chart');
  const point = svg.createSVGPoint();
  point.x = e.clientX;
  point.y = e.clientY;
  return point.matrixTransform(svg.getScreenCTM().inverse());
}

function onChartClick(e) {
  const p = chartPoint(e);
  if ($('process-dialog').open) {
    const outlet = ask('hygrel_web_process_outlet_at', ['number', 'number'], [p.x, p.y]);
    if (outlet.ok) {
      $('outlet-db').value = outlet.dryBulb;
      $('outlet-rh').value = outlet.rh;
      computeProcess();
    }
    return;
  }
  // A tap does not move the focus: the phone's keyboard stays closed.
  apply(ask('hygrel_web_chart_click', ['number', 'number'], [p.x, p.y]), { focus: e.pointerType !== 'touch' });
}

function download(blob, name) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}

function chartSvgText() {
  return hygrel.ccall('hygrel_web_chart_svg', 'string', ['number', 'number'], [chartSize.width, chartSize.height]);
}

function saveSvg() {
  download(new Blob([chartSvgText()], { type: 'image/svg+xml' }), 'hygrel-chart.svg');
}

function savePng() {
  const image = new Image();
  const url = URL.createObjectURL(new Blob([chartSvgText()], { type: 'image/svg+xml' }));
  image.onload = () => {
    const canvas = document.createElement('canvas');
    canvas.width = chartSize.width * 2;
    canvas.height = chartSize.height * 2;
    const g = canvas.getContext('2d');
    g.scale(2, 2);
    g.drawImage(image, 0, 0);
    URL.revokeObjectURL(url);
    canvas.toBlob((blob) => download(blob, 'hygrel-chart.png'), 'image/png');
  };
  image.src = url;
}

// ---- dialogs ----

function openPressure() {
  const d = ask('hygrel_web_pressure_open');
  $('pressure-caption').textContent = d.caption;
  $('pressure-label').textContent = d.pressure;
  $('altitude-label').textContent = d.altitude;
  $('pressure-standard').textContent = d.standard;
  $('pressure-ok').textContent = d.ok;
  $('pressure-cancel').textContent = d.cancel;
  $('pressure-field').value = d.field;
  $('altitude-field').value = '';
  $('pressure-problem').textContent = '';
  $('pressure-dialog').showModal();
  $('pressure-field').select();
}

function applyPressure(standard) {
  const a = ask('hygrel_web_pressure_apply', ['string', 'string', 'number'],
                [$('pressure-field').value, $('altitude-field').value, standard ? 1 : 0]);
  if (!a.ok) {
    $('pressure-problem').textContent = a.problem;
    return;
  }
  $('pressure-dialog').close();
  showView(a.view);
  if (a.changed) {
    showTexts(FIELDS.map(() => ''));
    say('');
    focusField(0);
  }
  drawChart();
}

function openProcess() {
  const d = ask('hygrel_web_process_open', ['string'], [textsJoined()]);
  if (!d.ok) {
    say(d.problem);
    return;
  }
  say('');
  $('process-caption').textContent = d.caption;
  $('process-inlet').textContent = d.inlet;
  $('outlet-db-label').textContent = d.outletDryBulb;
  $('outlet-rh-label').textContent = d.outletRH;
  $('flow-label').textContent = d.flow;
  $('process-calculate').textContent = d.calculate;
  $('process-close').textContent = d.close;
  $('process-figures').textContent = '';
  $('process-problem').textContent = '';
  // Not modal: a click on the chart gives the outlet, as in the window.
  $('process-dialog').show();
  $('outlet-db').focus();
}

function computeProcess() {
  const a = ask('hygrel_web_process', ['string', 'string', 'string'],
                [$('outlet-db').value, $('outlet-rh').value, $('process-flow').value]);
  $('process-figures').textContent = a.ok ? a.lines.join('\n') : '';
  $('process-problem').textContent = a.ok ? '' : a.problem;
  if (a.ok) drawChart();
}

// ---- start ----

function chooseUnits(si) {
  const a = ask('hygrel_web_set_units', ['number', 'string'], [si ? 1 : 0, textsJoined()]);
  if (a.h !== null) field(4).value = a.h;
  showView(a.view);
  store('hygrel.units', si ? 'si' : 'mks');
  drawChart();
}

function chooseLanguage(japanese) {
  showView(ask('hygrel_web_set_language', ['number'], [japanese ? 1 : 0]));
  store('hygrel.language', japanese ? 'ja' : 'en');
  drawChart();
}

async function start() {
  hygrel = await createHygrelWeb();
  const firstLanguage = (navigator.language || '').toLowerCase().startsWith('ja') ? 'ja' : 'en';
  const language = stored('hygrel.language', firstLanguage) === 'ja' ? 'ja' : 'en';
  const units = stored('hygrel.units', 'si') === 'mks' ? 'mks' : 'si';
  $('language').value = language;
  $('units').value = units;
  showView(ask('hygrel_web_start', ['number', 'number'], [language === 'ja' ? 1 : 0, units === 'si' ? 1 : 0]));

  FIELDS.forEach((_, i) => {
    field(i).addEventListener('keydown', (e) => onKeyDown(e, i));
    field(i).addEventListener('input', () => {
      hygrel.ccall('hygrel_web_changed', null, ['string'], [textsJoined()]);
      say('');
    });
  });
  $('units').addEventListener('change', (e) => chooseUnits(e.target.value === 'si'));
  $('language').addEventListener('change', (e) => chooseLanguage(e.target.value === 'ja'));
  $('chart').addEventListener('click', onChartClick);
  $('save-svg').addEventListener('click', saveSvg);
  $('save-png').addEventListener('click', savePng);
  $('pressure-button').addEventListener('click', openPressure);
  $('pressure-form').addEventListener('submit', (e) => { e.preventDefault(); applyPressure(false); });
  $('pressure-standard').addEventListener('click', () => applyPressure(true));
  $('pressure-cancel').addEventListener('click', () => $('pressure-dialog').close());
  $('process-button').addEventListener('click', openProcess);
  $('process-form').addEventListener('submit', (e) => { e.preventDefault(); computeProcess(); });
  $('process-close').addEventListener('click', () => $('process-dialog').close());
  new ResizeObserver(() => {
    const size = chartSizeNow();
    if (size.width !== chartSize.width || size.height !== chartSize.height) drawChart();
  }).observe($('chart-box'));

  drawChart();
  focusField(0);
  document.body.dataset.ready = '1';
}

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch(() => { /* served from a file: no offline copy */ });
}
start().catch((error) => {
  $('message').textContent = String(error);
});
