'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { loadCore } = require('./load-core');

const WORKER_SOURCE = fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'app', 'document-writer.js'), 'utf8');

// The page's worker script in a context of its own; messages cross as copies,
// each in a task of its own, as between a page and its worker.
class FakeWorker {
  constructor(url) {
    assert.strictEqual(url, '/app/document-writer.js');
    FakeWorker.started++;
    this.onmessage = null;
    const inside = vm.createContext({
      Blob,
      postMessage: (data) => setTimeout(() => this.onmessage({ data })),
    });
    new vm.Script(WORKER_SOURCE, { filename: 'document-writer.js' }).runInContext(inside);
    this.inside = inside;
  }
  postMessage(data) {
    const copy = structuredClone(data);
    setTimeout(() => this.inside.onmessage({ data: copy }));
  }
}
FakeWorker.started = 0;

function writerPage({ large = 400, part = 64 } = {}) {
  const ctx = loadCore({ Blob, Worker: FakeWorker, setTimeout, clearTimeout, localStorage: null, window: {}, document: null });
  ctx.LARGE_DOCUMENT_CHARS = large;
  ctx.DOCUMENT_PART_CHARS = part;
  return ctx;
}

// Built inside the page's context, as its own records are; the members the
// JSON of a project can never hold (undefined, a function) are added there.
const BUILD = `(function () {
  var picture = 'data:image/png;base64,' + 'QUJD'.repeat(60);
  var doc = {
    app: 'Quarn', version: 1, savedAt: '2026-12-15T06:00:00.000Z',
    project: {
      name: '大项目 "引号" \\\\ \\n', tables: [], blots: [], graphs: [], results: [], schematics: [{ nodes: [] }],
      skipped: undefined, run: function () {}
    }
  };
  for (var t = 0; t < 4; t++) {
    doc.project.tables.push({ id: 't' + t, name: '表 ' + t, note: undefined,
      columns: [{ name: 'G', values: Array.from({ length: 90 }, function (_, i) { return i % 7 === 0 ? null : i / 3; }) }],
      rows: [[1, 'a'], [2, '😀'], []] });
  }
  for (var b = 0; b < 3; b++) {
    doc.project.blots.push({ id: 'b' + b, rows: [0, 1].map(function (r) {
      return { antibody: 'β-actin\\u2028\\u0001', image: picture + b + r, bands: [], fill: [undefined, NaN, -0, 1e21] };
    }) });
  }
  // A text that looks like a part's marker stays a text.
  doc.project.results.push({ text: '\\u0000abc#0 and "\\u0000' + 'x'.repeat(300) + '#1"' });
  Object.defineProperty(doc.project, '__proto__', { value: { inner: 'x'.repeat(200) }, enumerable: true, writable: true, configurable: true });
  doc.project.big = { lone: '\\ud800 half', deep: { deeper: { list: [{ a: 'y'.repeat(500) }, { b: [{ c: 'z'.repeat(120) }] }] } } };
  return doc;
})()`;

test('a large document written by the worker has exactly the bytes of the document text, compact and indented', async () => {
  for (const sizes of [{ large: 400, part: 64 }, { large: 400, part: 1000 }, { large: 400, part: 8 }]) {
    const ctx = writerPage(sizes);
    const doc = vm.runInContext(BUILD, ctx);
    for (const compact of [true, false]) {
      const content = await ctx.documentContent(doc, compact);
      assert.ok(content.blob, 'written as a blob: ' + JSON.stringify(sizes));
      const expected = Buffer.from(ctx.documentText(doc, compact), 'utf8');
      const bytes = Buffer.from(await content.blob.arrayBuffer());
      assert.ok(bytes.equals(expected), `${JSON.stringify(sizes)} compact=${compact}\n${bytes.toString().slice(0, 400)}`);
    }
  }
});

test('an autosave and a save written at once each get their own document', async () => {
  const ctx = writerPage({ large: 400, part: 64 });
  const doc = vm.runInContext(BUILD, ctx);
  const [compact, indented] = await Promise.all([ctx.documentContent(doc, true), ctx.documentContent(doc, false)]);
  assert.strictEqual(await compact.blob.text(), ctx.documentText(doc, true));
  assert.strictEqual(await indented.blob.text(), ctx.documentText(doc, false));
});

test('the document is cut into a small skeleton and parts of about the part size', () => {
  const ctx = writerPage({ large: 400, part: 64 });
  const doc = vm.runInContext(BUILD, ctx);
  const cut = ctx.documentContent && ctx.cutDocument(doc, 'n0');
  const skeleton = JSON.stringify(cut.skeleton);
  assert.ok(skeleton.length < JSON.stringify(doc).length / 4, skeleton.length + ' characters');
  assert.ok(cut.parts.length > 10, cut.parts.length + ' parts');
  // A column's values travel as one list.
  assert.ok(cut.parts.some((part) => Array.isArray(part) && part.length === 90));
});

test('small documents stay one text; a worker that fails leaves the page to write it', async () => {
  const small = writerPage({ large: 1e6, part: 64 });
  const doc = vm.runInContext(BUILD, small);
  const before = FakeWorker.started;
  assert.deepStrictEqual(Object.keys(await small.documentContent(doc, true)), ['text']);
  assert.strictEqual(FakeWorker.started, before, 'no worker for a small document');

  const broken = writerPage();
  broken.Worker = class {
    constructor() { setTimeout(() => this.onerror({ preventDefault() {} })); }
    postMessage() {}
  };
  const content = await broken.documentContent(vm.runInContext(BUILD, broken), false);
  assert.strictEqual(content.text, broken.documentText(vm.runInContext(BUILD, broken), false));
});

test('texts written before are taken as written, not sent again; a changed text is written anew and the old one let go', async () => {
  const ctx = writerPage({ large: 400, part: 64 });
  const doc = vm.runInContext(BUILD, ctx);
  const sent = [];
  const post = FakeWorker.prototype.postMessage;
  FakeWorker.prototype.postMessage = function (data) {
    if (data.kind === 'part') sent.push(data.blob ? 'kept' : typeof data.value === 'string' ? 'text' : 'other');
    return post.call(this, data);
  };
  try {
    const texts = async (compact) => {
      sent.length = 0;
      const content = await ctx.documentContent(doc, compact);
      assert.strictEqual(await content.blob.text(), ctx.documentText(doc, compact));
      return sent.reduce((counts, kind) => ({ ...counts, [kind]: (counts[kind] || 0) + 1 }), {});
    };
    const first = await texts(true);
    assert.ok(first.text >= 6, JSON.stringify(first));
    assert.strictEqual(first.kept, undefined);
    // Indentation does not change a text's JSON: the save after the autosave reuses them.
    assert.deepStrictEqual(await texts(false), { kept: first.text, other: first.other });

    const old = doc.project.blots[1].rows[0].image;
    doc.project.blots[1].rows[0].image = old.slice(0, -4) + '😀"\\';
    assert.deepStrictEqual(await texts(false), { kept: first.text - 1, text: 1, other: first.other });
    const row = doc.project.blots[1].rows[0];
    assert.strictEqual(ctx.writtenPart(row, 'image', old), null, 'the replaced text is let go');
    assert.strictEqual(await ctx.writtenPart(row, 'image', row.image).text(), JSON.stringify(row.image));
  } finally {
    FakeWorker.prototype.postMessage = post;
  }
});
