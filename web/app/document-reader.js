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
// top.
function takeLongTexts(value) {
  var taken = [];
  var stack = [{ item: value, path: [] }];
  function visit(item, key, path) {
    var member = item[key];
    if (typeof member === 'string' && member.length > APART_CHARS) {
      taken.push([path.concat([key]), member]);
      item[key] = null;
    } else if (member !== null && typeof member === 'object') {
      stack.push({ item: member, path: path.concat([key]) });
    }
  }
  while (stack.length) {
    var next = stack.pop();
    var item = next.item;
    if (Array.isArray(item)) {
      for (var i = 0; i < item.length; i++) {
        if (item[i] !== null && typeof item[i] === 'object' || typeof item[i] === 'string') visit(item, i, next.path);
      }
    } else {
      var keys = Object.keys(item);
      for (var k = 0; k < keys.length; k++) visit(item, keys[k], next.path);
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
    postMessage({ kind: 'read', id: id, value: value, apart: taken.length });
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
