// The component palette beside the canvas, built once from the catalogue:
// a click adds the component at the canvas centre, a drag onto the canvas
// adds it where it is dropped.

var SCHEM_DRAG_TYPE = 'text/quarn-comp';

function ensureSchemPalette() {
  var box = byId('schemPalette');
  if (state.schemPaletteReady || !box) return;
  var library = QuarnSchematic.library();
  box.innerHTML = '<h2 class="schem-palette-title">元件库</h2>' + library.map(function (category) {
    return '<section class="schem-cat"><h3 class="schem-cat-title">' + esc(category.name) + '</h3>' +
      '<div class="schem-cat-grid">' + category.items.map(paletteButton).join('') + '</div></section>';
  }).join('');
  box.addEventListener('click', onPaletteClick);
  box.addEventListener('dragstart', onPaletteDragStart);
  state.schemPaletteReady = true;
}

// The text component's preview is a written word: it comes in both
// languages and the style sheet shows the interface's one (the palette is
// built once and outlives a language switch).
var SCHEM_PREVIEW_WORDS = [['>Aa 文字<', '>Aa Text<']];

function palettePreview(entry) {
  var english = SCHEM_PREVIEW_WORDS.reduce(function (svg, pair) { return svg.split(pair[0]).join(pair[1]); }, entry.preview);
  if (english === entry.preview) return '<span class="schem-comp-preview" data-no-i18n>' + entry.preview + '</span>';
  return '<span class="schem-comp-preview only-zh" data-no-i18n>' + entry.preview + '</span>' +
    '<span class="schem-comp-preview only-en" data-no-i18n>' + english + '</span>';
}

function paletteButton(entry) {
  return '<button type="button" class="schem-comp" draggable="true" data-comp="' + esc(entry.key) + '" title="' +
    esc(entry.name + '：点击添加，或拖到画布') + '">' + palettePreview(entry) +
    '<span class="schem-comp-name">' + esc(entry.name) + '</span></button>';
}

function onPaletteClick(event) {
  var button = event.target.closest('[data-comp]');
  if (!button || state.view !== 'schematic') return;
  addCompToSchematic(button.getAttribute('data-comp'));
}

function onPaletteDragStart(event) {
  var button = event.target.closest('[data-comp]');
  if (!button || !event.dataTransfer) return;
  event.dataTransfer.setData(SCHEM_DRAG_TYPE, button.getAttribute('data-comp'));
  event.dataTransfer.effectAllowed = 'copy';
}

function onSchemDragOver(event) {
  var types = event.dataTransfer ? Array.prototype.slice.call(event.dataTransfer.types || []) : [];
  if (types.indexOf(SCHEM_DRAG_TYPE) < 0) return;
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
}

function onSchemDrop(event) {
  var key = event.dataTransfer ? event.dataTransfer.getData(SCHEM_DRAG_TYPE) : '';
  if (!key) return;
  event.preventDefault();
  var point = currentRecord('schematic') ? schemPoint(event.clientX, event.clientY) : null;
  if (point) addCompToSchematic(key, point.x, point.y);
  else addCompToSchematic(key);
}
