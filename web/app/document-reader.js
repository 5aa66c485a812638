// Reads a long project document off the page's thread: fetches the text the
// program left beside its bridge (decoding it from UTF-8 here), parses it and
// hands the page the value. The page's copy of a message is made on its own
// thread, so the value goes without its long texts (gel photographs), which
// follow a few megabytes per message: no one copy holds up the window. When
// the page asks, their JSON texts follow as a document writes them (writeParts).
'use strict';

// Texts longer than this travel apart, about this many characters a message.
var APART_CHARS = 65536;
var BATCH_CHARS = 2 * 1024 * 1024;

// Takes every text longer than APART_CHARS out of `value` (leaving null in
// its place); answers them as [path, text], a path being the keys from the
// top. Each container knows only its parent, so a deeply nested document
// costs no more than its size; a path is made only for a text taken.
function takeLongTexts(value) {
  var taken = [];
  var stack = [{ item: value, up: null, key: null }];
  function pathTo(node, key) {
    var path = [key];
    for (var at = node; at.up; at = at.up) path.push(at.key);
    return path.reverse();
  }
  while (stack.length) {
    var node = stack.pop();
    var item = node.item;
    var keys = Array.isArray(item) ? null : Object.keys(item);
    var count = keys ? keys.length : item.length;
    for (var i = 0; i < count; i++) {
      var key = keys ? keys[i] : i;
      var member = item[key];
      if (typeof member === 'string' && member.length > APART_CHARS) {
        taken.push([pathTo(node, key), member]);
        item[key] = null;
      } else if (member !== null && typeof member === 'object') {
        stack.push({ item: member, up: node, key: key });
      }
    }
  }
  return taken;
}

// Then the JSON of each text long enough to be a part of a written
// document, as UTF-8 Blobs (document-writer.js): the next save or autosave
// takes them as written instead of the page sending the texts back here.
function writeParts(id, texts, partChars) {
  var blobs = [];
  for (var i = 0; i < texts.length; i++) {
    if (partChars > 0 && texts[i].length + 2 > partChars) blobs.push([i, new Blob([JSON.stringify(texts[i])])]);
  }
  postMessage({ kind: 'written', id: id, blobs: blobs });
}

function read(id, address, partChars) {
  var request = new XMLHttpRequest();
  request.open('GET', address);
  request.overrideMimeType('text/plain; charset=utf-8');
  request.onload = function () {
    var text = request.responseText;
    request = null;
    var value;
    try {
      value = JSON.parse(text);
    } catch (error) {
      postMessage({ kind: 'invalid', id: id });
      return;
    }
    text = null;
    var taken = value !== null && typeof value === 'object' ? takeLongTexts(value) : [];
    var texts = taken.map(function (entry) { return entry[1]; });
    try {
      postMessage({ kind: 'read', id: id, value: value, apart: taken.length });
    } catch (error) {
      // Nested too deep to be copied: no project is.
      postMessage({ kind: 'failed', id: id });
      return;
    }
    var batch = [];
    var size = 0;
    for (var i = 0; i < taken.length; i++) {
      batch.push(taken[i]);
      size += taken[i][1].length;
      taken[i] = null;
      if (size >= BATCH_CHARS || i === taken.length - 1) {
        postMessage({ kind: 'texts', id: id, texts: batch });
        batch = [];
        size = 0;
      }
    }
    // Written when the page asks: until then the page's start-up or open has
    // the machine to itself.
    unwritten[id] = { texts: texts, partChars: partChars };
  };
  request.onerror = function () {
    postMessage({ kind: 'failed', id: id });
  };
  request.send();
}

// The long texts of each read, by its number, until the page asks for them as parts.
var unwritten = {};

onmessage = function (event) {
  var message = event.data || {};
  if (message.kind === 'read' && typeof message.address === 'string') read(message.id, message.address, message.partChars);
  if (message.kind === 'write' && unwritten[message.id]) {
    var held = unwritten[message.id];
    delete unwritten[message.id];
    writeParts(message.id, held.texts, held.partChars);
  }
};
