'use strict';
// Fuzzes what the page does with a result from a project file: the result
// page, its text copy and CSV, the note's whitelist, and rebuilding it from
// its engine record on a table. Results and tables are mutated in structure
// and in bytes; nothing may throw, the page markup may hold only the page's
// own elements with class attributes, a note only bold and line-break tags
// (balanced, well-formed), and a rebuild either gives a result or nothing
// after a toast.
//
//   node workbench/fuzz/result-page.fuzz.js --runs N [--seed S]
const { parseArgs, readCorpus, mutateBytes, runFuzz } = require('./fuzz-lib');
const { loadStatsPage } = require('../tests/load-stats');

const PAGE_TAGS = new Set(['div', 'h2', 'h3', 'table', 'thead', 'tbody', 'tr', 'th', 'td', 'span', 'b', 'br']);
const TOKENS = ['<b>', '</b>', '<br>', '<br/>', '<img src=x onerror=alert(1)>', '&amp;', '&#60;', '&#x0;', '&#1114112;',
  '&lt', '&', '<', '>', '"', '\u0000', '\ud800', '\u2028', '"sig":true', '"type":"text"', '"html":', '"x":-1', '"a":1',
  '"kind":"fourpl"', '"kind":"ttest"', 'null', '[]', '{}', '1e400'];

function fail(what) {
  throw new Error('broken invariant: ' + what);
}

// Markup the page writes: only its own tags, attributes only class="...".
function checkPageMarkup(html) {
  const tags = html.match(/<[^>]*>/g) || [];
  for (const tag of tags) {
    const m = /^<\/?([a-z0-9]+)(?: class="[a-z- ]+")?\/?>$/.exec(tag);
    if (!m || !PAGE_TAGS.has(m[1])) fail('unexpected markup ' + JSON.stringify(tag));
  }
  if (/&(?!amp;|lt;|gt;|quot;)/.test(html)) fail('a bare ampersand');
}

function checkNote(markup) {
  const rest = markup.replace(/<b>|<\/b>|<br\/>/g, '');
  if (/[<>]/.test(rest)) fail('a tag besides bold and line break: ' + JSON.stringify(markup));
  let open = 0;
  for (const tag of markup.match(/<\/?b>/g) || []) {
    open += tag === '<b>' ? 1 : -1;
    if (open < 0) fail('a closing bold tag without an opening one');
  }
  if (open) fail('an unclosed bold tag');
}

const FIELDS = ['name', 'kindLabel', 'subtitle', 'date', 'note', 'sections', 'title', 'type', 'head', 'rows', 'html', 't',
  'sig', 'engine', 'kind', 'payload', 'a', 'b', 'x', 'y', 'paired', 'columns', 'values', 'isX'];
const VALUES = [null, 0, -1, 1, 2, 7, 0.5, '0', '', 'x', '<b>', true, false, [], {}, [null], [1, 2, 3], [[1]],
  'desc', 'ttest', 'anova', 'corr', 'linear', 'fourpl', 'text', 'table', '__proto__', 'constructor', { t: '< 0.0001', sig: true }];

function containers(root) {
  const found = [];
  const stack = [root];
  while (stack.length) {
    const node = stack.pop();
    if (node === null || typeof node !== 'object') continue;
    found.push(node);
    for (const key of Object.keys(node)) stack.push(node[key]);
  }
  return found;
}

function mutateStructure(random, text) {
  const doc = JSON.parse(text);
  const targets = containers(doc);
  for (let k = 1 + random.below(4); k > 0; k--) {
    const node = random.pick(targets);
    const key = Array.isArray(node) ? random.below(node.length + 1) : random.pick(FIELDS);
    const value = random.chance(0.5) ? random.pick(VALUES) : random.pick(TOKENS);
    Object.defineProperty(node, key, { value, enumerable: true, writable: true, configurable: true });
  }
  return doc;
}

runFuzz('result-page', parseArgs(process.argv.slice(2)), () => {
  const corpus = readCorpus('result').map((bytes) => bytes.toString('utf8'));
  const { ctx, toasts } = loadStatsPage();
  ctx.state.project = { name: '项目', tables: [], results: [] };
  return {
    makeCase(random, i) {
      const seed = corpus[i % corpus.length];
      if (i < corpus.length || random.chance(0.7)) return Buffer.from(JSON.stringify(mutateStructure(random, seed)));
      return mutateBytes(random, Buffer.from(seed), TOKENS);
    },
    check(input) {
      let doc;
      try {
        doc = JSON.parse(input.toString('utf8'));
      } catch (_) {
        return;
      }
      if (!doc || typeof doc !== 'object' || !doc.result || typeof doc.result !== 'object' || Array.isArray(doc.result)) return;
      const r = doc.result;
      ctx.state.project.results = [r];
      ctx.state.project.tables = doc.table && typeof doc.table === 'object' ? [doc.table] : [];
      checkPageMarkup(ctx.resultPaperInner(r));
      checkNote(ctx.noteMarkup(r.note));
      if (typeof ctx.resultToText(r) !== 'string') fail('no text copy');
      ctx.inspectorResult();
      if (!ctx.isRecord(doc.table) || !Array.isArray(doc.table.columns)) return;
      const before = toasts().length;
      const kind = r.engine && typeof r.engine === 'object' ? r.engine.kind : undefined;
      const payload = r.engine && typeof r.engine === 'object' ? r.engine.payload : undefined;
      const rebuilt = ctx.rebuildByKind(kind, payload, doc.table);
      if (rebuilt === undefined) {
        const known = ['desc', 'ttest', 'anova', 'corr', 'linear', 'fourpl'].includes(kind);
        if (known && toasts().length !== before + 1) fail('a declined rebuild without a toast');
        return;
      }
      checkPageMarkup(ctx.resultPaperInner(rebuilt));
      checkNote(ctx.noteMarkup(rebuilt.note));
    },
  };
});
