'use strict';
// Fuzzes the project's undo history: random sessions of edits of every kind
// the data view and the inspectors make (typed numbers and texts, pastes,
// cleared ranges, rows inserted and deleted, columns added and deleted,
// clearing, type switches, the X column, new and deleted tables, renamed
// projects and columns, graph settings, deleted results and graphs, results
// rebuilt), with undos and redos among them, on the demonstration project.
// No operation may throw; every undo and redo gives back the project JSON
// that the edits made at that point; undoing everything gives back the
// starting project JSON-exactly, redoing everything the newest state; the
// project keeps its shape and stays the object the page holds.
//
//   node workbench/fuzz/edit-history.fuzz.js --runs N [--seed S]
const { parseArgs, runFuzz } = require('./fuzz-lib');
const { loadStatsPage } = require('../tests/load-stats');

const PASTES = ['1\t2\n3\t4', '5\n6\n7', '1,5', 'n.d.\t<0.01', 'Dose\tViability\n0,5\t98,2\n1\t87,1', '\n', '',
  '9'.repeat(30) + 'x', '1,2,3\n4,5,6', '\t\t\n\t'];
const NUMBERS = [0, -1, 0.5, 99, 1e-9, 12345.678, -2.5e10, null];
const TEXTS = ['n.d.', '<0.01', 'abc'];
const NAMES = ['新名字', 'Renamed', '', 'x'.repeat(50)];
const OPS = ['type', 'type', 'type', 'text', 'paste', 'paste', 'clearRange', 'insertRows', 'deleteRows', 'addRow',
  'addCol', 'deleteColumn', 'clear', 'switchType', 'setX', 'addTable', 'deleteTable', 'activate', 'renameProject',
  'renameColumn', 'graphSetting', 'deleteResult', 'deleteGraph', 'rebuild', 'undo', 'undo', 'redo'];

function setup() {
  const { ctx } = loadStatsPage({ keep: ['toast'] });
  ctx.toast = () => {};
  // The autosave is where changes nobody recorded become steps.
  ctx.scheduleSave = () => ctx.noteProjectChange();
  ctx.openModal = (html, ok, action) => action();
  // Results are rebuilt by the 'rebuild' step, not by a timer.
  ctx.restartStatTimer = () => {};
  ctx.document = { activeElement: null, getElementById: () => null, querySelector: () => null };
  const first = ctx.demoProject();
  ctx.demoResult(first);
  const demo = JSON.stringify(first);

  const p = () => ctx.state.project;
  const table = () => ctx.activeTable();
  const width = () => (table() ? ctx.tableColumns(table()).length : 0);
  const rows = () => (table() ? ctx.tableRowCount(table()) : 0);

  // One edit: `n` and `m` pick rows, columns and records, `v` a value.
  function apply(step) {
    const { op, n, m, v } = step;
    const t = table();
    switch (op) {
      case 'type':
      case 'text':
        if (!t || !width()) return;
        {
          const column = t.columns[n % width()];
          if (!column) return;
          const r = m % (rows() + 2);
          ctx.ensureRow(column, r)[r] = op === 'type' ? NUMBERS[v % NUMBERS.length] : null;
          ctx.setKeptText(column, r, op === 'text' ? TEXTS[v % TEXTS.length] : null);
          ctx.scheduleSave();
        }
        return;
      case 'paste':
        if (t) ctx.pasteIntoTable(PASTES[v % PASTES.length], m % (rows() + 1), n % (width() + 1));
        return;
      case 'clearRange':
        if (!t || !width()) return;
        ctx.sheetSelection.tableId = t.id;
        ctx.sheetSelection.active = ctx.sheetSelection.from = { r: m % rows(), c: n % width() };
        ctx.sheetSelection.to = { r: (m + v) % rows(), c: (n + v) % width() };
        ctx.clearSelection();
        return;
      case 'insertRows':
        if (!t) return;
        ctx.insertTableRows(t, m % (rows() + 1), 1 + (v % 3));
        ctx.recordStep('插入行');
        return;
      case 'deleteRows':
        if (!t || !rows()) return;
        ctx.deleteTableRows(t, m % rows(), Math.min(rows() - 1, (m % rows()) + (v % 3)));
        ctx.recordStep('删除行');
        return;
      case 'addRow': ctx.addRow(); return;
      case 'addCol': ctx.addCol(); return;
      case 'deleteColumn': if (t) ctx.deleteColumn(t, n % (width() + 1)); return;
      case 'clear': ctx.clearTable(); return;
      case 'switchType': if (t) ctx.switchTableType(t, ['xy', 'column', 'grouped'][v % 3]); return;
      case 'setX': if (t) ctx.setXColumn(t, n % (width() + 1)); return;
      case 'addTable': ctx.addTable(); return;
      case 'deleteTable': ctx.deleteTable(); return;
      case 'activate': {
        const tables = p().tables;
        if (tables.length) ctx.state.activeTableId = tables[n % tables.length].id;
        return;
      }
      case 'renameProject': p().name = NAMES[v % NAMES.length]; ctx.scheduleSave(); return;
      case 'renameColumn':
        if (t && width() && t.columns[n % width()]) { t.columns[n % width()].name = NAMES[v % NAMES.length]; ctx.scheduleSave(); }
        return;
      case 'graphSetting': {
        const graphs = p().graphs;
        if (!graphs.length) return;
        const graph = graphs[n % graphs.length];
        if (v % 3 === 0) graph.theme = ['mono', 'nature', 'default'][m % 3];
        else if (v % 3 === 1) graph.title = NAMES[m % NAMES.length];
        else graph.showPoints = !graph.showPoints;
        ctx.scheduleSave();
        return;
      }
      case 'deleteResult':
      case 'deleteGraph': {
        const kind = op === 'deleteResult' ? 'result' : 'graph';
        const list = kind === 'result' ? p().results : p().graphs;
        if (!list.length) return;
        ctx.state[kind === 'result' ? 'activeResultId' : 'activeGraphId'] = list[n % list.length].id;
        ctx.deleteCurrentRecord(kind);
        return;
      }
      case 'rebuild':
        if (t) { ctx.refreshResults(t.id); ctx.amendStep(); }
        return;
      case 'undo': ctx.undoStep(); return;
      case 'redo': ctx.redoStep(); return;
      default: throw new Error('unknown operation ' + op);
    }
  }

  return {
    makeCase(random) {
      const steps = Array.from({ length: 1 + random.below(30) }, () => ({
        op: random.pick(OPS), n: random.below(1000), m: random.below(1000), v: random.below(1000),
      }));
      return { steps };
    },
    // The history is checked against a model of it: the list of project
    // JSONs that each recorded edit made (a rebuild rewrites the present
    // one), and where undo and redo stand in it.
    check({ steps }) {
      const project = JSON.parse(demo);
      ctx.installProject(project);
      // Results rebuilt from the state they were built from fold into it
      // (amendStep), so the start is the project with its results rebuilt.
      project.tables.forEach((t) => ctx.refreshResults(t.id));
      ctx.amendStep();
      const model = [JSON.stringify(project)];
      let at = 0;
      steps.forEach((step, i) => {
        apply(step);
        const now = JSON.stringify(p());
        if (step.op === 'undo' || step.op === 'redo') {
          at = step.op === 'undo' ? Math.max(0, at - 1) : Math.min(model.length - 1, at + 1);
          if (now !== model[at]) throw new Error(`step ${i} (${step.op}) did not give back state ${at}`);
        } else if (step.op === 'rebuild') {
          model[at] = now;
        } else if (now !== model[at]) {
          model.length = at + 1;
          model.push(now);
          at++;
        }
      });
      const problem = ctx.projectShapeProblem(p());
      if (problem) throw new Error(`the session broke the project's shape: ${problem}`);
      if (ctx.projectHistory.states.length !== model.length) throw new Error('the history holds another number of states than were made');
      while (ctx.canUndo()) ctx.undoStep();
      if (JSON.stringify(p()) !== model[0]) throw new Error('undoing everything did not give back the start');
      if (p() !== project) throw new Error('the project object was replaced');
      while (ctx.canRedo()) ctx.redoStep();
      if (JSON.stringify(p()) !== model[model.length - 1]) throw new Error('redoing everything did not give back the newest state');
    },
  };
}

runFuzz('edit-history', parseArgs(process.argv.slice(2)), setup);
