// The demonstration schematic: the "lymph" template, or the last template
// when that key is gone. Null until the schematic library with its templates
// is loaded on the page; the demonstration project then simply has none.

function demoSchematic() {
  if (typeof QuarnSchematic === 'undefined' || !QuarnSchematic ||
      typeof QuarnSchematic.templates !== 'function') return null;
  var list = QuarnSchematic.templates();
  if (!Array.isArray(list) || !list.length) return null;
  var template = list.filter(function (t) { return t && t.key === 'lymph'; })[0] || list[list.length - 1];
  if (!template || typeof template.make !== 'function') return null;
  var doc = template.make();
  if (!doc) return null;
  doc.name = '淋巴结转移 · 示例';
  return typeof schematicInInterfaceLanguage === 'function' ? schematicInInterfaceLanguage(doc) : doc;
}
