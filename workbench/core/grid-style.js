// The grid's own layout rules, added to the page once with the first grid.
// Rows are flex lines of fixed-size boxes rather than a table, so the
// browser never measures 100 000 cells to size columns, and off-screen row
// blocks skip layout altogether.

// Built on first use: the row height lives with the grid.
function sheetCss() {
  return [
    '.sheet{display:inline-block;vertical-align:top;background:var(--panel);border:1px solid var(--line-strong);border-radius:9px;box-shadow:var(--shadow-card);font-variant-numeric:tabular-nums}',
    '.sheet-row{display:flex;height:' + SHEET_ROW_PX + 'px}',
    '.sheet-row>*{flex:0 0 auto;box-sizing:border-box;height:100%;border-right:1px solid var(--line);border-bottom:1px solid var(--line)}',
    '.sheet-row>:last-child{border-right:0}',
    '.sheet-block:last-child>.sheet-row:last-child>*{border-bottom:0}',
    '.sheet-corner,.sheet-rowhead{width:44px;background:var(--panel-2);color:var(--muted);font-size:12px;text-align:center;line-height:' + (SHEET_ROW_PX - 1) + 'px}',
    '.sheet-head{position:sticky;top:0;z-index:2;border-radius:9px 9px 0 0}',
    '.sheet-head>*{background:var(--panel-2);border-bottom-color:var(--line-strong)}',
    '.sheet-colhead{width:118px;display:flex;align-items:center;gap:2px;padding:0 4px 0 6px}',
    '.sheet-xtag{flex:none;padding:0 4px;border-radius:3px;background:var(--accent);color:#fff;font-size:11px;font-weight:700;line-height:16px}',
    '.sheet-colname{flex:1;min-width:0;height:100%;padding:0 4px;border:0;background:transparent;color:inherit;font:inherit;font-weight:600;outline:none}',
    '.sheet-colname:focus{box-shadow:inset 0 -2px 0 var(--accent)}',
    '.sheet-coldel{flex:none;padding:2px 4px;border:0;background:transparent;color:var(--muted);font-size:15px;line-height:1;cursor:pointer}',
    '.sheet-coldel:hover{color:var(--danger)}',
    '.sheet-block{content-visibility:auto}',
    '.sheet-row>[contenteditable]{width:118px;padding:0 10px;overflow:hidden;white-space:nowrap;text-align:right;line-height:' + (SHEET_ROW_PX - 1) + 'px;outline:none;cursor:text}',
    '.sheet-row>[contenteditable]:focus{background:var(--accent-soft);box-shadow:inset 0 0 0 2px var(--accent)}',
    '.sheet-hint{margin:12px 2px 0;color:var(--muted);font-size:12px}',
    '.sheet-hint kbd{padding:0 5px;border:1px solid var(--line-strong);border-radius:4px;background:var(--panel);font:inherit;font-size:11px}'
  ].join('\n');
}

function ensureSheetStyle() {
  if (document.getElementById('sheetStyle')) return;
  var style = document.createElement('style');
  style.id = 'sheetStyle';
  style.textContent = sheetCss();
  document.head.appendChild(style);
}
