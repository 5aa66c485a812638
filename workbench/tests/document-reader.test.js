'use strict';
// Long documents the host leaves beside its bridge: read and parsed by the
// page's worker, or by the page itself when the worker cannot start; the
// project opened or the draft restored is the one in the text.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { loadPage } = require('./page-harness');

const workerSource = (name) => fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'app', name), 'utf8');
const WORKER_SOURCES = { '/app/document-reader.js': workerSource('document-reader.js'), '/app/document-writer.js': workerSource('document-writer.js') };
const settle = async () => { for (let i = 0; i < 6; i++) await new Promise((resolve) => setImmediate(resolve)); };

// The host's side of the bridge: each address answers once; `fetched` says
// who fetched what.
function besideTexts(texts) {
  const fetched = [];
  const waiting = new Map(Object.entries(texts));
  const xhr = (who) => class {
    open(method, address) { this.address = address; }
    overrideMimeType(type) { this.type = type; }
    send() {
      setTimeout(() => {
        fetched.push([who, this.address]);
        if (!waiting.has(this.address)) return this.onerror();
        this.responseText = waiting.get(this.address);
        waiting.delete(this.address);
        this.onload();
      });
    }
  };
  return { fetched, xhr };
}

// The worker scripts in contexts of their own; values cross as copies.
// `posted` records what the page sends them.
function workerClass(server, options) {
  const { broken = false, posted = [] } = options;
  return class {
    constructor(url) {
      assert.ok(WORKER_SOURCES[url], url);
      if (broken) {
        setTimeout(() => this.onerror({ preventDefault() {} }));
        this.postMessage = () => {};
        return;
      }
      const inside = vm.createContext({
        XMLHttpRequest: server.xhr('worker'),
        Blob,
        setTimeout,
        postMessage: (data) => { const copy = options.toPage(structuredClone(data)); setTimeout(() => this.onmessage({ data: copy })); },
      });
      new vm.Script(WORKER_SOURCES[url], { filename: url }).runInContext(inside);
      // Small sizes, so texts travel apart and in several messages.
      inside.APART_CHARS = 64;
      inside.BATCH_CHARS = 500;
      this.inside = inside;
    }
    postMessage(data) {
      posted.push(data);
      const copy = structuredClone(data);
      setTimeout(() => this.inside.onmessage({ data: copy }));
    }
  };
}

const FILE = JSON.stringify({
  app: 'Quarn', version: 1,
  project: { name: '大项目 😀', tables: [{ id: 't', name: 'T', columns: [{ name: 'a', values: [1, -0, null, 2.5e-7] }] }],
    blots: [0, 1, 2].map((b) => ({ id: 'b' + b, rows: [{ image: 'data:image/png;base64,' + 'QUJD'.repeat(100) + b, bands: [] }] })),
    notes: ['短', '长'.repeat(300), { text: '文'.repeat(200) + '😀' }] },
}).replace('"values":[1,0,', '"values":[1,-0,').replace('"notes":', '"__proto__":{"inner":"' + 'p'.repeat(100) + '"},"notes":');
const beside = (token) => ({ quarnTransfer: token, address: '/.bridge/' + token });

// A copy made in the page's own realm, as a message's value is.
const COPY_IN_PAGE = `(function copy(v) {
  if (v === null || typeof v !== 'object' || typeof v.arrayBuffer === 'function') return v;
  if (Array.isArray(v)) return v.map(copy);
  var out = {};
  Object.keys(v).forEach(function (key) {
    Object.defineProperty(out, key, { value: copy(v[key]), enumerable: true, writable: true, configurable: true });
  });
  return out;
})`;

function desktopPage(server, answers, worker = {}) {
  const page = loadPage({ host: (command, args) => (answers[command] ? answers[command](args) : null) });
  page.ctx.Worker = workerClass(server, { ...worker, toPage: vm.runInContext(COPY_IN_PAGE, page.ctx) });
  page.ctx.XMLHttpRequest = server.xhr('page');
  page.ctx.closeModal = () => {};
  page.ctx.installShownProject = (project) => { page.ctx.state.project = project; };
  page.ctx.state.project = { name: '当前', tables: [] };
  return page;
}

test('a project file left beside the bridge opens as the file holds it; a worker that cannot start leaves the page to read it', async () => {
  const cases = [
    { label: 'the worker reads it', texts: { '/.bridge/a': FILE }, worker: {}, fetched: [['worker', '/.bridge/a']], name: '大项目 😀' },
    { label: 'no worker', texts: { '/.bridge/a': FILE }, worker: { broken: true }, fetched: [['page', '/.bridge/a']], name: '大项目 😀' },
    { label: 'not JSON', texts: { '/.bridge/a': FILE.slice(0, -1) }, worker: {}, fetched: [['worker', '/.bridge/a']], name: '当前',
      toast: '打开失败：文件不是有效的项目文档（JSON 文本已损坏）' },
    // The address answered once already (or never held the text).
    { label: 'gone', texts: {}, worker: {}, fetched: [['worker', '/.bridge/a']], name: '当前', toast: '打开失败：无法从程序读取数据' },
  ];
  for (const c of cases) {
    const server = besideTexts(c.texts);
    const page = desktopPage(server, { read_project_file: (a) => ({ path: a.path, content: beside('a') }) }, c.worker);
    await page.ctx.openProjectByPath('/p/大项目.quarn');
    await settle();
    assert.deepStrictEqual(server.fetched, c.fetched, c.label);
    assert.strictEqual(page.ctx.state.project.name, c.name, c.label);
    if (c.toast) {
      assert.deepStrictEqual(page.toasts(), [c.toast], c.label);
      continue;
    }
    const opened = page.ctx.state.project;
    const keys = Object.keys(JSON.parse(FILE).project);
    assert.deepStrictEqual(Object.keys(opened).slice(0, keys.length), keys, c.label);
    const fileText = page.ctx.JSON.stringify(page.ctx.JSON.parse(FILE).project);
    assert.strictEqual(page.ctx.JSON.stringify(opened).slice(0, fileText.length - 1), fileText.slice(0, -1), c.label);
    assert.ok(Object.prototype.hasOwnProperty.call(opened, '__proto__') && opened.inner === undefined, c.label);
    assert.ok(Object.is(page.ctx.state.project.tables[0].columns[0].values[1], -0), c.label);
    assert.strictEqual(page.ctx.state.filePath, '/p/大项目.quarn', c.label);
    assert.deepStrictEqual(page.toasts(), ['已打开项目：大项目 😀'], c.label);
  }
});

test('the open dialog\'s file and a short text still open; a large draft left beside the bridge is restored at start-up', async () => {
  const server = besideTexts({ '/.bridge/d': JSON.stringify({ app: 'Quarn', savedAt: '2026-12-15T08:00:00.000Z', ...JSON.parse(FILE) }) });
  const page = desktopPage(server, {
    open_project_file: () => ({ path: '/p/short.quarn', content: JSON.stringify({ project: { name: '短', tables: [] } }) }),
    read_draft: () => ({ content: beside('d'), savedAt: 0 }),
  });
  await page.ctx.openProjectNative();
  assert.strictEqual(page.ctx.state.project.name, '短');
  assert.deepStrictEqual(server.fetched, []);

  const draft = await page.ctx.loadStartupDraft('quarn.project.v1');
  assert.deepStrictEqual(server.fetched, [['worker', '/.bridge/d']]);
  assert.strictEqual(draft.project.name, '大项目 😀');
  assert.strictEqual(draft.time, Date.parse('2026-12-15T08:00:00.000Z'));
  assert.strictEqual(draft.project.blots[2].rows[0].image, 'data:image/png;base64,' + 'QUJD'.repeat(100) + 2);
  assert.strictEqual(draft.project.notes[2].text, '文'.repeat(200) + '😀');
  // A draft that cannot be read counts as none: the start-up goes on.
  const gone = desktopPage(besideTexts({}), { read_draft: () => ({ content: beside('d'), savedAt: 0 }) });
  assert.strictEqual(await gone.ctx.loadStartupDraft('quarn.project.v1'), null);
});

// The long texts of the opened FILE that have a written part at their place.
function writtenTexts(page) {
  const project = page.ctx.state.project;
  const places = project.blots.map((b) => [b.rows[0], 'image']).concat([[project.notes, 1], [project.notes[2], 'text']]);
  return places.map(([owner, key]) => owner[key]).filter((text, i) => page.ctx.writtenPart(places[i][0], places[i][1], text));
}

test('the texts of a document just read are written as parts by the reader: the next save sends none of them and writes the same bytes', async () => {
  const server = besideTexts({ '/.bridge/a': FILE });
  const posted = [];
  const page = desktopPage(server, { read_project_file: (a) => ({ path: a.path, content: beside('a') }) }, { posted });
  page.ctx.DOCUMENT_PART_CHARS = 200;
  page.ctx.LARGE_DOCUMENT_CHARS = 400;
  page.ctx.Blob = Blob;
  page.ctx.PARTS_AFTER_READ_MS = 200;
  await page.ctx.openProjectByPath('/p/大项目.quarn');
  await settle();
  assert.deepStrictEqual(writtenTexts(page), [], 'written only when asked, or a moment after the read');
  // Saved at once: the writer waits for the reader's parts.
  const payload = page.ctx.projectPayload();
  const content = await page.ctx.documentContent(payload, false);
  assert.strictEqual(await content.blob.text(), page.ctx.documentText(payload, false));
  const parts = posted.filter((m) => m.kind === 'part');
  // The three pictures and the two long notes.
  assert.deepStrictEqual(writtenTexts(page).map((t) => t.length), [423, 423, 423, 300, 202]);
  assert.deepStrictEqual(parts.filter((m) => typeof m.value === 'string'), [], 'no text sent to be written');
  assert.strictEqual(parts.filter((m) => m.blob).length, 5);
  assert.strictEqual(page.ctx.documentReader.writing, 0);
});

test('without a save to wait for them, the texts read are written as parts a moment after the read', async () => {
  const server = besideTexts({ '/.bridge/a': FILE });
  const page = desktopPage(server, { read_project_file: (a) => ({ path: a.path, content: beside('a') }) });
  page.ctx.DOCUMENT_PART_CHARS = 400;
  page.ctx.Blob = Blob;
  page.ctx.PARTS_AFTER_READ_MS = 30;
  await page.ctx.openProjectByPath('/p/大项目.quarn');
  assert.strictEqual(page.ctx.documentReader.writing, 1);
  // No save asks: the timer does.
  for (let waited = 0; page.ctx.documentReader.writing && waited < 5000; waited += 10) await new Promise((resolve) => setTimeout(resolve, 10));
  assert.strictEqual(page.ctx.documentReader.writing, 0);
  const pictures = page.ctx.state.project.blots.map((b) => b.rows[0].image);
  // Only the texts long enough to be parts of a document (the notes are shorter).
  assert.deepStrictEqual(writtenTexts(page), pictures);
  for (const row of page.ctx.state.project.blots.map((b) => b.rows[0])) {
    assert.strictEqual(await page.ctx.writtenPart(row, 'image', row.image).text(), JSON.stringify(row.image));
  }
  // A text changed at its place is not taken for the one written there.
  const row = page.ctx.state.project.blots[0].rows[0];
  row.image += 'x';
  assert.strictEqual(page.ctx.writtenPart(row, 'image', row.image), null);
});

test('in a browser a large chosen file is read and parsed by the worker; a broken one is refused in the same words', async () => {
  const cases = [
    { label: 'a project file', text: FILE, name: '大项目 😀', toast: '已打开项目：大项目 😀' },
    { label: 'not JSON', text: FILE.slice(0, -2), name: '当前', toast: '打开失败：文件不是有效的项目文档（JSON 文本已损坏）' },
    { label: 'not a project', text: JSON.stringify({ project: { name: 'x'.repeat(200), tables: 'none' } }), name: '当前', toast: /^打开失败：文件格式不正确/ },
  ];
  for (const c of cases) {
    const posted = [];
    const page = loadPage();
    page.ctx.Worker = workerClass(besideTexts({}), { posted, toPage: vm.runInContext(COPY_IN_PAGE, page.ctx) });
    page.ctx.Blob = Blob;
    page.ctx.installShownProject = (project) => { page.ctx.state.project = project; };
    page.ctx.state.project = { name: '当前', tables: [] };
    page.ctx.LARGE_DOCUMENT_CHARS = 100;
    page.ctx.PAGE_PARSE_MAX_BYTES = 100;
    const chooser = { files: [new Blob([c.text])], value: 'C:\\fakepath\\p.quarn' };
    await page.ctx.onProjectFileChosen({ target: chooser });
    assert.strictEqual(chooser.value, '', c.label);
    assert.deepStrictEqual(posted.filter((m) => m.kind === 'read').map((m) => m.file && m.file.size), [Buffer.byteLength(c.text)], c.label);
    assert.strictEqual(page.ctx.state.project.name, c.name, c.label);
    assert.match(page.toasts()[0], c.toast instanceof RegExp ? c.toast : new RegExp('^' + c.toast.replace(/[()（）]/g, '.') + '$'), c.label);
    if (c.name !== '当前') assert.strictEqual(page.ctx.state.project.blots[2].rows[0].image.length, 423, c.label);
  }
  // Below the page's own parsing size the worker is not asked.
  const posted = [];
  const page = loadPage();
  page.ctx.Worker = workerClass(besideTexts({}), { posted, toPage: vm.runInContext(COPY_IN_PAGE, page.ctx) });
  page.ctx.installShownProject = (project) => { page.ctx.state.project = project; };
  page.ctx.state.project = { name: '当前', tables: [] };
  page.ctx.LARGE_DOCUMENT_CHARS = 100;
  page.ctx.PAGE_PARSE_MAX_BYTES = Buffer.byteLength(FILE);
  await page.ctx.onProjectFileChosen({ target: { files: [new Blob([FILE])], value: 'p.quarn' } });
  assert.deepStrictEqual(posted, []);
  assert.strictEqual(page.ctx.state.project.name, '大项目 😀');
  assert.strictEqual(page.ctx.state.project.blots[2].rows[0].image.length, 423);
});
