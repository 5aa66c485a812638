// Limits on what one paste or one imported file may bring into a table: past
// them the grid, the graphs and the autosave would hold the page for minutes,
// so such a block is refused with a message before anything changes.

var MAX_BLOCK_COLUMNS = 1000;
var MAX_BLOCK_CELLS = 1000000;

// The refusal text for a block of `rows` lines and `width` columns, after
// `lead` ("无法粘贴" or "无法导入"); null when the block is within the limits.
function blockLimitProblem(lead, rows, width) {
  if (width > MAX_BLOCK_COLUMNS) {
    return lead + '：共 ' + width + ' 列，超过 ' + MAX_BLOCK_COLUMNS + ' 列的上限';
  }
  if (rows * width > MAX_BLOCK_CELLS) {
    return lead + '：共 ' + rows * width + ' 个单元格，超过 ' + MAX_BLOCK_CELLS + ' 个的上限';
  }
  return null;
}
