'use strict';
// The workbench in English: every view, menu, dialog and toast that can be
// reached is walked in Chromium, and whatever Chinese is still visible
// outside the user's own data and the figure canvases is listed. The list
// must be empty.
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');
const { useBrowserSession } = require('./lib/browser');
const { useFakeHost } = require('./lib/fake-host');

const session = useBrowserSession();
const FIXTURES = path.join(__dirname, 'fixtures');

// In the page: visible text nodes and translated attributes that still hold
// Chinese once the project's own texts (names, labels and titles the user
// typed or the demonstration carries) are taken out. A stored text the
// dictionary knows (a default name such as "图表 2") must show in English
// where it stands alone; inside a longer text it counts as user data. `extra` adds user texts that live outside
// the project (file names in the recent list).
function leftovers({ extra, toasts }) {
  const CHINESE = /[\u3000-\u303f\u3400-\u9fff\uff00-\uffef]/;
  const SKIPPED = '[data-no-i18n], .figure-canvas, .schem-canvas, script, style, textarea, noscript, [contenteditable]';
  const ATTRIBUTES = ['title', 'placeholder', 'aria-label', 'alt'];
  const own = [];
  const known = new Set();
  const add = (value) => {
    if (typeof value !== 'string' || !value.trim()) return;
    const text = value.trim();
    const english = translateString(text);
    own.push(text);
    if (english !== text) {
      known.add(text);
      own.push(english);
    }
  };
  const each = (list, fn) => { if (Array.isArray(list)) list.forEach((item) => { if (item && typeof item === 'object') fn(item); }); };
  const project = state.project || {};
  add(project.name);
  each(project.tables, (t) => {
    [t.name, t.xLabel, t.yLabel].forEach(add);
    each(t.columns, (c) => add(c.name));
  });
  each(project.graphs, (g) => {
    [g.name, g.title, g.xTitle, g.yTitle].forEach(add);
    each(g.signif, (s) => add(s.label));
  });
  each(project.blots, (b) => {
    add(b.name);
    if (b.meta) Object.values(b.meta).forEach(add);
    (Array.isArray(b.lanes) ? b.lanes : []).forEach(add);
    each(b.rows, (r) => add(r.antibody));
  });
  each(project.schematics, (s) => {
    add(s.name);
    each(s.items, (item) => { add(item.label); add(item.text); });
  });
  (extra || []).forEach(add);
  own.sort((a, b) => b.length - a.length);
  const withoutOwn = (text) => own.reduce((rest, word) => rest.split(word).join(' '), text);
  const shown = (el) => (el.closest('select') || el).checkVisibility({ checkVisibilityCSS: true });

  const found = [];
  const where = (el) => el.id ? '#' + el.id : el.tagName.toLowerCase() + (el.className && typeof el.className === 'string' ? '.' + el.className.trim().split(/\s+/)[0] : '');
  const left = (text) => known.has(text.trim()) || CHINESE.test(withoutOwn(text));
  const note = (el, what, text) => {
    if (left(text)) found.push(where(el) + ' ' + what + ': ' + JSON.stringify(text.trim()));
  };
  const walk = (el) => {
    if (el.matches(SKIPPED)) return;
    const visible = shown(el);
    if (visible) ATTRIBUTES.forEach((name) => { if (el.hasAttribute(name)) note(el, '[' + name + ']', el.getAttribute(name)); });
    for (let child = el.firstChild; child; child = child.nextSibling) {
      if (child.nodeType === 3 && visible && child.nodeValue.trim()) note(el, 'text', child.nodeValue);
      else if (child.nodeType === 1) walk(child);
    }
  };
  walk(document.body);
  // Captions under a figure and notes in its place are page text, though inside a canvas.
  document.querySelectorAll('.figure-canvas .chart-note, .figure-canvas .view-empty, .figure-canvas .chart-summary, ' +
    '.schem-canvas .chart-note, .schem-canvas .view-empty, .schem-canvas .chart-summary').forEach((el) => { if (shown(el)) note(el, 'figure text', el.textContent); });
  if (CHINESE.test(document.title)) found.push('document title: ' + document.title);
  (toasts || []).forEach((text) => { if (left(text)) found.push('toast: ' + JSON.stringify(text)); });
  return found;
}

// Every text of the project that holds Chinese, with where it sits: a
// project made in English (the demonstration, new records, results,
// templates, densitometry tables) holds none.
function chineseInProject() {
  const CHINESE = /[\u3000-\u303f\u3400-\u9fff\uff00-\uffef]/;
  const found = [];
  const walk = (value, where) => {
    if (typeof value === 'string') {
      if (CHINESE.test(value)) found.push(where + ': ' + value);
    } else if (Array.isArray(value)) {
      value.forEach((v, i) => walk(v, where + '[' + i + ']'));
    } else if (value && typeof value === 'object') {
      Object.keys(value).forEach((key) => { if (key !== 'image') walk(value[key], where ? where + '.' + key : key); });
    }
  };
  walk(state.project, '');
  return found;
}

// A record of every message the toast shows, read after the page's own
// translation of it (this watcher is added after the page's), while English is on.
function recordToasts() {
  window.__toasts = [];
  const el = document.getElementById('toast');
  new MutationObserver(() => { if (el.textContent && QuarnI18n.lang() === 'en') window.__toasts.push(el.textContent); })
    .observe(el, { childList: true, characterData: true, subtree: true });
}

async function openEnglish({ desktop = false, files = {}, recent = null, prepare = null } = {}) {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 900 }, acceptDownloads: true });
  const host = desktop ? await useFakeHost(context, { files }) : null;
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.addInitScript((stored) => {
    window.showSaveFilePicker = undefined;
    if (window !== window.top || sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('quarn.lang', 'en');
    if (stored) localStorage.setItem('quarn.recent.v1', stored);
  }, recent ? JSON.stringify(recent) : null);
  if (prepare) await prepare(page);
  await page.goto(session.server.url + '/app/index.html');
  const walker = { page, host, errors, context, found: [], extra: [] };
  // Lists what is left in Chinese now, and in the toasts shown since the last check.
  walker.check = async (label) => {
    const toasts = await page.evaluate(() => (window.__toasts ? window.__toasts.splice(0) : []));
    for (const line of await page.evaluate(leftovers, { extra: walker.extra, toasts })) walker.found.push(label + ' → ' + line);
  };
  return walker;
}

const modalShown = (page) => page.waitForSelector('#modalRoot:not([hidden]) .modal');
async function cancelModal(page) {
  await page.click('#modalRoot [data-modal-cancel]');
  await page.waitForSelector('#modalRoot', { state: 'hidden' });
}
const recordIds = (page, list) => page.evaluate((l) => state.project[l].map((r) => r.id), list);

// Every record of a kind shown in turn from the navigation.
async function walkRecords(w, kind, list, view) {
  for (const id of await recordIds(w.page, list)) {
    await w.page.click(`#nav [data-${kind}-id="${id}"]`);
    await w.page.waitForSelector(`#${view}:not([hidden])`);
    await w.check(`${kind} ${id}`);
  }
}

// A gel image drawn in the page, as a file for the chooser.
async function gelImage(page) {
  const data = await page.evaluate(() => {
    const canvas = document.createElement('canvas');
    canvas.width = 240;
    canvas.height = 120;
    const g = canvas.getContext('2d');
    g.fillStyle = '#eee';
    g.fillRect(0, 0, 240, 120);
    g.fillStyle = '#222';
    for (let lane = 0; lane < 4; lane++) g.fillRect(20 + lane * 55, 50, 40, 12);
    return canvas.toDataURL('image/png').split(',')[1];
  });
  return { name: 'gel.png', mimeType: 'image/png', buffer: Buffer.from(data, 'base64') };
}

const ORPHAN = JSON.stringify({
  name: '孤图项目',
  tables: [{ id: 't1', name: '细胞数', type: 'column', columns: [{ name: '对照', values: [1, 2, 3] }] }],
  graphs: [{ id: 'g1', name: '孤图', tableId: 'gone', type: 'bar' }],
});

const ANALYSES = [
  // kind, table the analysis runs on
  ['desc', 't_demo_1'],
  ['ttest', 't_demo_1'],
  ['anova', 't_demo_4'],
  ['corr', 't_demo_3'],
  ['linear', 't_demo_6'],
  ['fourpl', 't_demo_2'],
];

test('the browser workbench in English shows no Chinese outside user data and figures', { timeout: 240000 }, async () => {
  const w = await openEnglish();
  const { page } = w;
  await page.waitForSelector('#navTables [data-table-id]');
  await page.evaluate(recordToasts);
  await w.check('start');
  assert.deepStrictEqual(await page.evaluate(chineseInProject), [], 'the demonstration opened in English is English');

  await page.click('[data-cmd="prefs"]');
  await page.waitForSelector('#prefsMenu:not([hidden])');
  await w.check('preferences menu');
  await page.click('#viewData .view-title');
  await page.waitForSelector('#prefsMenu', { state: 'hidden' });

  await walkRecords(w, 'table', 'tables', 'viewData');
  await walkRecords(w, 'graph', 'graphs', 'viewGraph');
  await walkRecords(w, 'blot', 'blots', 'viewBlot');
  await walkRecords(w, 'schematic', 'schematics', 'viewSchematic');
  await walkRecords(w, 'result', 'results', 'viewResult');

  // The schematic editor: an item added from the library (and selected), a
  // link begun and given up, the templates, clearing, undo and the layout.
  await page.click('#nav [data-schematic-id]');
  const items = () => page.evaluate(() => currentRecord('schematic').items.length);
  const count = await items();
  await page.click('#schemPalette [data-comp]');
  await page.waitForFunction(() => state.schemSel != null);
  await w.check('schematic item added');
  await page.click('#inspector [data-cmd="schemLink"]');
  await page.waitForFunction(() => state.schemConnect != null);
  await w.check('schematic link begun');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => state.schemConnect == null);
  await page.click('#inspector [data-cmd="schemAutoLayout"]');
  await w.check('schematic layout');
  await page.click('#viewSchematic [data-cmd="schemClear"]');
  await modalShown(page);
  await w.check('clear the schematic');
  await page.click('#modalRoot [data-modal-ok]');
  await page.waitForFunction(() => currentRecord('schematic').items.length === 0);
  await page.click('#viewSchematic [data-cmd="schemUndo"]');
  await page.waitForFunction((n) => currentRecord('schematic').items.length === n + 1, count);
  await w.check('schematic cleared and restored');
  await page.click('#inspector [data-cmd="schemTemplates"]');
  await modalShown(page);
  await w.check('schematic templates');
  await page.click('#modalRoot [data-template]');
  await page.waitForSelector('#modalRoot', { state: 'hidden' });
  await w.check('schematic from a template');

  for (const [kind, table] of ANALYSES) {
    await page.click(`#nav [data-table-id="${table}"]`);
    await page.click('[data-cmd="analysisMenu"]');
    await page.waitForSelector('#analysisMenu:not([hidden])');
    await w.check('analysis menu');
    await page.click(`#analysisMenu [data-analysis="${kind}"]`);
    await modalShown(page);
    await w.check(`${kind} dialog`);
    const before = await page.evaluate(() => state.project.results.length);
    await page.click('#modalRoot [data-modal-ok]');
    await page.waitForFunction((n) => state.project.results.length === n + 1 && state.view === 'result', before);
    await w.check(`${kind} result`);
  }
  await page.click('#nav [data-table-id="t_demo_1"]');
  await page.click('[data-cmd="analysisMenu"]');
  await page.click('#analysisMenu [data-analysis="ttest"]');
  await modalShown(page);
  await page.selectOption('#anaB', '0');
  await page.click('#modalRoot [data-modal-ok]');
  await page.waitForFunction(() => window.__toasts.length > 0);
  await w.check('t test of one group against itself');
  await cancelModal(page);

  // Dialogs opened from the top bar, the navigation and the inspector.
  const dialogs = [
    ['new project', '.topbar [data-cmd="new"]'],
    ['save as', '.topbar [data-cmd="saveAs"]'],
    ['load the demonstration', '.nav-foot [data-cmd="loadDemo"]'],
    ['delete a table', '#inspector [data-cmd="deleteTable"]'],
  ];
  for (const [label, selector] of dialogs) {
    await page.click(selector);
    await modalShown(page);
    await w.check(label);
    await cancelModal(page);
  }
  await page.click('#nav [data-graph-id]');
  await page.click('#inspector [data-cmd="addSignif"]');
  await w.check('graph with a new significance mark');
  await page.click('#inspector [data-cmd="deleteGraph"]');
  await modalShown(page);
  await w.check('delete a graph');
  await cancelModal(page);
  // The view bar's exports, and TIFF from the chart's export settings.
  const graphExports = [['viewGraph', 'exportSvg'], ['viewGraph', 'exportPng'], ['viewGraph', 'exportPdfRaster'], ['inspector', 'exportTiff']];
  for (const [place, command] of graphExports) {
    await page.click(`#${place} [data-cmd="${command}"]`);
    await page.waitForFunction(() => window.__toasts.length > 0);
    await w.check('graph ' + command);
  }
  // The caption under the chart follows a language switch.
  const captionIn = (lang) => page.evaluate((l) => {
    applyPrefs('lang', l);
    return document.querySelector('#chartStage .chart-summary').textContent;
  }, lang);
  assert.match(await captionIn('zh'), /^每组 n = .* · 误差线：/);
  assert.match(await captionIn('en'), /^n per group = .* · Error bars: /);

  // The gel cropper and the blot inspector with a band row.
  await page.click('#nav [data-blot-id]');
  const chooser = page.waitForEvent('filechooser');
  await page.click('#viewBlot [data-cmd="importGel"]');
  await (await chooser).setFiles(await gelImage(page));
  await page.waitForSelector('#cropStage img');
  await w.check('gel cropper');
  await page.click('#modalRoot [data-modal-ok]');   // nothing selected yet
  await page.waitForFunction(() => window.__toasts.length > 0);
  await w.check('gel cropper without a selection');
  const gel = await page.locator('#cropStage img').boundingBox();
  await page.mouse.move(gel.x + gel.width * 0.05, gel.y + gel.height * 0.35);
  await page.mouse.down();
  await page.mouse.move(gel.x + gel.width * 0.95, gel.y + gel.height * 0.6, { steps: 5 });
  await page.mouse.up();
  const rows = await page.evaluate(() => currentRecord('blot').rows.length);
  await page.click('#modalRoot [data-modal-ok]');
  await page.waitForFunction((n) => currentRecord('blot').rows.length === n + 1, rows);
  await w.check('gel cropper after a band was added');
  await cancelModal(page);
  await w.check('blot with a new band row');

  // The support chat panel.
  await page.click('.topbar [data-cmd="support"]');
  await page.waitForSelector('.chat-box', { state: 'visible' });
  await w.check('support chat');
  await page.click('.chat-bar [data-chat="close"]');
  await page.waitForSelector('.chat-box', { state: 'hidden' });

  // Pasting into a table, and the result's exports.
  await page.click('#nav [data-table-id="t_demo_1"]');
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '1\t2\n3\t4');
    document.querySelector('#gridWrap [contenteditable]').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => window.__toasts.length > 0);
  await w.check('pasted into a table');
  await page.click('#nav [data-result-id]');
  for (const command of ['csvResult', 'pngResult', 'pdfResult', 'copyResult']) {
    await page.click(`#viewResult [data-cmd="${command}"]:visible`);
    await page.waitForFunction(() => window.__toasts.length > 0);
    await w.check('result ' + command);
  }

  // Band densitometry of the demonstration blot: two new tables and a toast of several sentences.
  await page.click('#nav [data-blot-id]');
  const tableCount = await page.evaluate(() => state.project.tables.length);
  await page.click('#inspector [data-cmd="bandDensitometry"]');
  await page.waitForFunction((n) => state.project.tables.length === n + 2, tableCount);
  await w.check('band densitometry');
  await page.click('#nav [data-blot-id]');

  // Everything made so far was made in English: the demonstration, the
  // schematic items and templates, the results, the band row and the
  // densitometry tables.
  assert.deepStrictEqual(await page.evaluate(chineseInProject), [], 'what the walk made is English');

  // Importing tables: the messages name what was detected.
  for (const file of ['gb18030.csv', 'semicolon-decimal.csv', 'utf16.csv', 'empty.csv']) {
    await page.setInputFiles('#fileTable', path.join(FIXTURES, file));
    await page.waitForFunction(() => window.__toasts.length > 0);
    await w.check('import ' + file);
  }

  // Table edits and the new-table defaults.
  await page.click('#nav [data-cmd="addTable"]');
  await page.waitForFunction(() => window.__toasts.length > 0);
  await w.check('new table');
  // Analyses of the empty table fail with their reasons.
  for (const [kind] of ANALYSES) {
    await page.click('[data-cmd="analysisMenu"]');
    await page.click(`#analysisMenu [data-analysis="${kind}"]`);
    await modalShown(page);
    await page.click('#modalRoot [data-modal-ok]');
    await page.waitForFunction(() => window.__toasts.length > 0);
    await w.check(`${kind} of an empty table`);
    if (await page.locator('#modalRoot:not([hidden]) .modal').count()) await cancelModal(page);
  }
  await page.click('#viewData [data-cmd="addCol"]');
  await page.click('#viewData [data-cmd="addRow"]');
  await w.check('table with a new row and column');
  await page.click('#viewData [data-cmd="clearTable"]');
  if (await page.locator('#modalRoot:not([hidden]) .modal').count()) {
    await w.check('clear the table');
    await cancelModal(page);
  }
  await page.click('#inspector [data-cmd="exportCsvTable"]');
  await page.waitForFunction(() => window.__toasts.length > 0);
  await w.check('table exported');

  // Deleting every record of each kind leaves the empty states.
  for (const [kind, list, command] of [['result', 'results', 'deleteResult'], ['blot', 'blots', 'deleteBlot'],
    ['schematic', 'schematics', 'deleteSchematic'], ['graph', 'graphs', 'deleteGraph']]) {
    for (const id of await recordIds(page, list)) {
      await page.click(`#nav [data-${kind}-id="${id}"]`);
      await page.evaluate((c) => runCommand(c), command);
      if (await page.locator('#modalRoot:not([hidden]) .modal').count()) await page.click('#modalRoot [data-modal-ok]');
      await page.waitForFunction(([l, gone]) => !state.project[l].some((r) => r.id === gone), [list, id]);
    }
    await w.check(`every ${kind} deleted`);
  }
  for (const id of await recordIds(page, 'tables')) {
    await page.click(`#nav [data-table-id="${id}"]`);
    await page.click('#inspector [data-cmd="deleteTable"]');
    await modalShown(page);
    await page.click('#modalRoot [data-modal-ok]');
    await page.waitForFunction((gone) => !state.project.tables.some((t) => t.id === gone), id);
  }
  await w.check('every table deleted');

  await page.click('.topbar [data-cmd="new"]');
  await modalShown(page);
  await page.click('#modalRoot [data-modal-ok]');
  await page.waitForFunction(() => window.__toasts.length > 0);
  await w.check('new project');
  // The new project, a new table, column, chart, blot and schematic, and a
  // text item: every default name and text is English.
  await page.click('#nav [data-cmd="addTable"]');
  await page.click('#viewData [data-cmd="addCol"]');
  await page.evaluate(() => {
    ['graphFromTable', 'addBlot', 'addSchematic'].forEach((command) => runCommand(command));
    addCompToSchematic('text');
  });
  await w.check('new records of a new project');
  const made = await page.evaluate(() => ({
    name: state.project.name, tables: state.project.tables.length, graphs: state.project.graphs.length,
    blots: state.project.blots.length, schematics: state.project.schematics.length,
  }));
  assert.deepStrictEqual(made, { name: 'Untitled project', tables: 2, graphs: 2, blots: 1, schematics: 1 });
  assert.deepStrictEqual(await page.evaluate(chineseInProject), [], 'a new project made in English is English');

  // A project whose chart has lost its table: the note in place of the
  // figure, also after switching to Chinese and back.
  await page.setInputFiles('#fileProject', { name: 'orphan.quarn', mimeType: 'application/json', buffer: Buffer.from(ORPHAN) });
  await page.waitForFunction(() => state.project.name === '孤图项目');
  await page.click('#nav [data-graph-id]');
  await page.waitForSelector('#chartStage .chart-note');
  await w.check('chart without its table');
  const noteIn = (lang) => page.evaluate((l) => {
    applyPrefs('lang', l);
    return document.querySelector('#chartStage .chart-note').textContent;
  }, lang);
  assert.strictEqual(await noteIn('zh'), '这张图引用的数据表已被删除。', 'the note follows the switch back');
  assert.strictEqual(await noteIn('en'), 'The data table this chart uses has been deleted.');
  await w.check('chart without its table, language switched');

  assert.deepStrictEqual(w.errors, []);
  await w.context.close();
  assert.strictEqual(w.found.length, 0, 'Chinese left on screen:\n' + w.found.join('\n'));
});

const RECENT = Array.from({ length: 7 }, (_, i) => ({ name: `实验 ${i + 1}`, path: `/home/lab/项目/实验 ${i + 1}.quarn` }));
const BROKEN_PROJECT = JSON.stringify({ name: '坏文件', tables: [{ id: 't1', columns: [{ name: 7, values: [] }] }] });

test('the desktop workbench in English: projects, quitting, updates and file errors', { timeout: 180000 }, async () => {
  const w = await openEnglish({ desktop: true, recent: RECENT });
  const { page, host } = w;
  // The folder is the user's too: the delete confirmation shows it beside the file.
  w.extra.push(...RECENT.flatMap((entry) => [entry.name, entry.path, path.dirname(entry.path)]));
  await page.waitForSelector('#navTables [data-table-id]');
  await page.evaluate(recordToasts);
  await w.check('desktop start');

  // The my-projects dialog: selection, the full list, one deletion asked and
  // cancelled, then all deleted with one failure.
  await page.evaluate(() => quarnMenu('my-projects'));
  await modalShown(page);
  await w.check('my projects');
  await page.click('#modalRoot .project-pick');
  await page.click('#modalRoot [data-cmd="projectsExpand"]');
  await page.waitForSelector('#modalRoot .project-row:nth-child(7)');
  await w.check('my projects, one ticked, all shown');
  await page.click('#modalRoot [data-cmd="projectDelete"]');
  await page.waitForSelector('#modalRoot [data-modal-ok]');
  await w.check('delete one project');
  await cancelModal(page).catch(() => {});
  await page.waitForSelector('#modalRoot [data-cmd="projectsAll"]');
  await page.click('#modalRoot [data-cmd="projectsAll"]');
  await page.click('#modalRoot [data-cmd="projectsDeleteSelected"]');
  await page.waitForSelector('#modalRoot [data-modal-ok]');
  await w.check('delete the selected projects');
  host.answers.delete_project_file = (args) => {
    if (args.path === RECENT[2].path) throw new Error('只允许删除 .quarn 项目文件');
    return null;
  };
  await page.click('#modalRoot [data-modal-ok]');
  await page.waitForFunction(() => window.__toasts.length > 0);
  await w.check('projects deleted, one failed');
  await page.evaluate(() => { localStorage.setItem('quarn.recent.v1', '[]'); quarnMenu('my-projects'); });
  await page.waitForSelector('#modalRoot .projects-empty');
  await w.check('my projects, none');
  await page.click('#modalRoot');   // the dimmed layer closes it

  await page.evaluate(() => quarnMenu('delete-project'));
  await modalShown(page);
  await w.check('delete the current project');
  await cancelModal(page);

  // Opening: a stale recent entry, a file the host refuses, a damaged project.
  await page.evaluate(() => quarnMenu('recent-9'));
  await page.waitForFunction(() => window.__toasts.length > 0);
  await w.check('stale recent entry');
  for (const answer of [
    () => { throw new Error('只能读写 .quarn 或 .json 项目文件'); },
    (args) => ({ path: args.path, content: BROKEN_PROJECT }),
    (args) => ({ path: args.path, content: '{ broken' }),
  ]) {
    host.answers.read_project_file = answer;
    await page.evaluate(() => openProjectByPath('/home/lab/坏文件.quarn'));
    await page.waitForFunction(() => window.__toasts.length > 0);
    await w.check('opening a bad file');
  }

  // Quitting, with and without the autosave written.
  await page.evaluate(() => quarnUpdate({ state: 'confirm-close' }));
  await modalShown(page);
  await w.check('quit');
  await cancelModal(page);
  // Neither the host nor local storage takes the draft.
  host.answers.write_draft = () => false;
  await page.evaluate(() => {
    const setItem = window.__setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key.startsWith('quarn.lang') || key.startsWith('quarn.theme')) return setItem.call(this, key, value);
      throw new Error('quota');
    };
    scheduleSave();
    quarnUpdate({ state: 'confirm-close' });
  });
  await page.waitForSelector('#modalRoot [data-modal-other]');
  await w.check('quit without the autosave');
  await cancelModal(page);
  await page.evaluate(() => { Storage.prototype.setItem = window.__setItem; });

  // Updates: the manual check's messages, the dialog, a failed download and
  // the download's progress.
  for (const state of [
    { state: 'checking', manual: true },
    { state: 'none', manual: true, version: '0.3.22' },
    { state: 'error', manual: true },
    { state: 'error', manual: true, message: '网络请求失败：Host not found' },
  ]) {
    await page.evaluate((s) => quarnUpdate(s), state);
    await page.waitForFunction(() => window.__toasts.length > 0);
    await w.check('update ' + state.state);
  }
  await page.evaluate(() => quarnUpdate({ state: 'available', version: '0.3.23', current: '0.3.22', manual: true }));
  await page.waitForSelector('#updateMask:not([hidden])');
  await w.check('update dialog');
  host.answers.update_install = () => ({ ok: false, error: '下载失败：服务器返回 HTTP 404' });
  await page.click('#updNow');
  await page.waitForSelector('#updTip.is-error');
  await w.check('update download failed');
  for (const state of [
    { state: 'downloading' },
    { state: 'progress', received: 1048576 },
    { state: 'progress', received: 1048576, total: 4194304 },
    { state: 'ready' },
    { state: 'installing' },
  ]) {
    await page.evaluate((s) => quarnUpdate(s), state);
    await w.check('update ' + state.state);
  }
  await page.click('#updClose');
  await page.waitForFunction(() => window.__toasts.length > 0);
  await w.check('update postponed');

  assert.deepStrictEqual(w.errors, []);
  await w.context.close();
  assert.strictEqual(w.found.length, 0, 'Chinese left on screen:\n' + w.found.join('\n'));
});

test('the start-up failure message in English', { timeout: 60000 }, async () => {
  const w = await openEnglish({
    prepare: (page) => page.route('**/app/js/chart.js*', (route) => route.fulfill({ status: 404, body: '' })),
  });
  await modalShown(w.page);
  await w.check('engine missing');
  await w.context.close();
  assert.strictEqual(w.found.length, 0, 'Chinese left on screen:\n' + w.found.join('\n'));
});
