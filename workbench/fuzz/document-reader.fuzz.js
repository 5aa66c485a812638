'use strict';
// Fuzzes the reading of long documents beside the bridge: mutated project
// documents (with long texts, deep nesting, "__proto__" members) go through
// the reading worker, which parses them and sends their long texts apart, and
// are put together again on the page. The page must get exactly what
// JSON.parse of the text gives (members in their order), or the worker's
// refusal; the parts the worker writes for the texts are their JSON in UTF-8.
//
//   node workbench/fuzz/document-reader.fuzz.js --runs N [--seed S]
const fs = require('fs');
const path = require('path');
const vm = require('vm');
const { parseArgs, readCorpus, mutateBytes, loadFuzzPage, runFuzz } = require('./fuzz-lib');

const WORKER_SOURCE = fs.readFileSync(path.join(__dirname, '..', '..', 'web', 'app', 'document-reader.js'), 'utf8');

// The page's half, in its own context: puts the texts back with putAt.
const CASE = String.raw`
function fuzzCase(input) {
  var value = input.value;
  input.texts.forEach(function (entry) { putAt(value, entry[0], entry[1]); });
  var expected = JSON.stringify(JSON.parse(input.text));
  if (JSON.stringify(value) !== expected) throw new Error('broken invariant: the document read differs from the text');
  return true;
}
`;

const TOKENS = ['[', ']', '{', '}', '"', '\\', ',', ':', 'null', '-0', '1e400', '"__proto__":', '"image":', '\\ud800',
  '😀', '"' + 'Q'.repeat(90) + '"', '[[[[[[[[[[', '{"a":{"b":{"c":'];

function workerRun(text) {
  const messages = [];
  const inside = vm.createContext({
    Blob,
    postMessage: (data) => messages.push(structuredClone(data)),
    XMLHttpRequest: class {
      open() {}
      overrideMimeType() {}
      send() { this.responseText = text; this.onload(); }
    },
  });
  new vm.Script(WORKER_SOURCE, { filename: 'document-reader.js' }).runInContext(inside);
  inside.APART_CHARS = 40;
  inside.BATCH_CHARS = 200;
  inside.onmessage({ data: { kind: 'read', id: 1, address: '/.bridge/x', partChars: 60 } });
  inside.onmessage({ data: { kind: 'write', id: 1 } });
  return messages;
}

runFuzz('document-reader', parseArgs(process.argv.slice(2)), () => {
  const corpus = readCorpus('project').map((bytes) => {
    // Long texts, so some travel apart.
    const doc = JSON.parse(bytes.toString('utf8'));
    doc.fuzzLong = ['x'.repeat(100), { image: 'data:image/png;base64,' + 'QUJD'.repeat(30) + '😀' }];
    return Buffer.from(JSON.stringify(doc));
  });
  const fuzz = loadFuzzPage(CASE);
  return {
    makeCase(random, i) {
      const seed = corpus[i % corpus.length];
      return i < corpus.length ? seed : mutateBytes(random, seed, TOKENS);
    },
    check(input) {
      const text = input.toString('utf8');
      let parsed = true;
      try {
        JSON.parse(text);
      } catch (_) {
        parsed = false;
      }
      const messages = workerRun(text);
      const kinds = messages.map((m) => m.kind);
      if (!parsed) {
        if (kinds.join() !== 'invalid') throw new Error('broken invariant: text that is not JSON answered ' + kinds.join());
        return;
      }
      if (kinds[0] === 'failed' && kinds.length === 1) return;  // nested too deep to copy
      if (kinds[0] !== 'read' || kinds[kinds.length - 1] !== 'written') throw new Error('broken invariant: answers ' + kinds.join());
      const texts = [].concat(...messages.filter((m) => m.kind === 'texts').map((m) => m.texts));
      if (texts.length !== messages[0].apart) throw new Error('broken invariant: texts sent apart went missing');
      for (const [index, blob] of messages[messages.length - 1].blobs) {
        if (blob.size !== Buffer.byteLength(JSON.stringify(texts[index][1]))) throw new Error('broken invariant: a part is not its text\'s JSON');
      }
      fuzz.run({ value: messages[0].value, texts, text });
    },
  };
});
