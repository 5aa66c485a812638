// Translating the page: text nodes and four attributes are replaced by their
// English and remember what they said, so that switching back restores the
// renderers' own texts exactly.

var I18N_ATTRIBUTES = ['title', 'placeholder', 'aria-label', 'alt'];

// Parts whose contents are never translated: marked parts, the figure
// canvases (their texts are the user's figure) and elements whose text is
// not page text. Editable cells keep their contents but not their labels.
var I18N_SKIPPED = '[data-no-i18n], .figure-canvas, .schem-canvas, script, style, textarea, noscript';
var I18N_SKIPPED_TEXT = '[contenteditable]';

var i18nTexts = new WeakMap();       // text node -> untranslated text
var i18nAttributes = new WeakMap();  // element -> { attribute: untranslated value }

// The same texts come back on every switch and in every rendered row (row
// labels, buttons, headings): each is worked out once. The dictionary and
// the patterns do not change while the page runs, so a kept answer stays
// right; the store is emptied when it grows large, to bound its memory.
var I18N_LOOKUPS_MAX = 20000;
var i18nLookups = new Map();

function translateString(text) {
  if (!text) return text;
  var english = i18nLookups.get(text);
  if (english === undefined) {
    english = i18nLookUp(text);
    if (i18nLookups.size >= I18N_LOOKUPS_MAX) i18nLookups.clear();
    i18nLookups.set(text, english);
  }
  return english;
}

function i18nLookUp(text) {
  if (Object.prototype.hasOwnProperty.call(I18N_DICTIONARY, text)) return I18N_DICTIONARY[text];
  for (var i = 0; i < I18N_PATTERNS.length; i++) {
    var pattern = I18N_PATTERNS[i];
    var match = pattern[0].exec(text);
    if (!match) continue;
    var rest = text.slice(match.index + match[0].length);
    if (typeof pattern[1] === 'function') return text.slice(0, match.index) + pattern[1](match) + rest;
    return text.replace(pattern[0], pattern[1]);
  }
  return text;
}

function i18nTranslateText(node) {
  var old = node.nodeValue;
  var trimmed = old.trim();
  if (!trimmed) return;
  var english = translateString(trimmed);
  if (english === trimmed) return;
  if (!i18nTexts.has(node)) i18nTexts.set(node, old);
  var lead = old.slice(0, old.length - old.trimStart().length);
  var trail = old.slice(old.trimEnd().length);
  node.nodeValue = lead + english + trail;
}

function i18nTranslateAttributes(el) {
  var noted = i18nAttributes.get(el) || null;
  for (var i = 0; i < I18N_ATTRIBUTES.length; i++) {
    var name = I18N_ATTRIBUTES[i];
    var value = el.getAttribute(name);
    if (!value) continue;
    var english = translateString(value.trim());
    if (english === value.trim()) continue;
    if (!noted) {
      noted = {};
      i18nAttributes.set(el, noted);
    }
    if (!Object.prototype.hasOwnProperty.call(noted, name)) noted[name] = value;
    el.setAttribute(name, english);
  }
}

// The page wrote a new value into a watched attribute while English is on
// (a tooltip that follows its state). A value this module wrote is its own
// translation and is left alone; any other is what switching back restores,
// so the one remembered before is dropped and the new value translated.
function i18nAttributeChanged(el, name) {
  var noted = i18nAttributes.get(el);
  if (noted && Object.prototype.hasOwnProperty.call(noted, name)) {
    var value = el.getAttribute(name);
    if (value !== null && value === translateString(noted[name].trim())) return;
    delete noted[name];
  }
  if (!i18nSkipped(el)) i18nTranslateAttributes(el);
}

// Walks an element that is not skipped: its attributes, then its children.
function i18nWalk(el, textsToo) {
  i18nTranslateAttributes(el);
  var texts = textsToo && !el.matches(I18N_SKIPPED_TEXT);
  for (var child = el.firstChild; child; child = child.nextSibling) {
    if (child.nodeType === 3) {
      if (texts) i18nTranslateText(child);
    } else if (child.nodeType === 1 && !child.matches(I18N_SKIPPED)) {
      i18nWalk(child, texts);
    }
  }
}

function i18nSkipped(el) {
  return !!el.closest(I18N_SKIPPED);
}

function applyTo(root) {
  if (!root) return;
  if (root.nodeType === 9) root = root.body;
  if (root.nodeType === 3) {
    var parent = root.parentElement;
    if (parent && !i18nSkipped(parent) && !parent.closest(I18N_SKIPPED_TEXT)) i18nTranslateText(root);
    return;
  }
  if (root.nodeType !== 1 || i18nSkipped(root)) return;
  i18nWalk(root, !(root.parentElement && root.parentElement.closest(I18N_SKIPPED_TEXT)));
}

function restoreAll() {
  var body = document.body;
  if (!body) return;
  var walker = document.createTreeWalker(body, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
  for (var node = walker.currentNode; node; node = walker.nextNode()) {
    if (node.nodeType === 3) {
      if (i18nTexts.has(node)) {
        node.nodeValue = i18nTexts.get(node);
        i18nTexts.delete(node);
      }
    } else if (i18nAttributes.has(node)) {
      var noted = i18nAttributes.get(node);
      for (var name in noted) node.setAttribute(name, noted[name]);
      i18nAttributes.delete(node);
    }
  }
}
