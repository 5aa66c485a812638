// Writes a large project document as UTF-8 off the page's thread. The page
// sends the document's skeleton text, in which every large part stands as a
// marker string, then the parts themselves one message each; this worker
// writes each part as JSON, indented like the line its marker stands on (or
// takes the page's Blob of a text written before), and answers with one Blob
// of the whole document and the Blobs it wrote for texts, which the page keeps.
'use strict';

// Documents under way, by the page's number for each: an autosave and a save
// may be written at once.
var jobs = {};

function markerPattern(nonce) {
  return new RegExp('"\\\\u0000' + nonce + '#(\\d+)"', 'g');
}

// The skeleton cut at its markers: texts between them, and for each marker
// its part's number and the indentation of its line.
function cutSkeleton(skeleton, nonce) {
  var texts = [];
  var slots = [];
  var pattern = markerPattern(nonce);
  var from = 0;
  var match;
  while ((match = pattern.exec(skeleton)) !== null) {
    texts.push(skeleton.slice(from, match.index));
    var lineStart = skeleton.lastIndexOf('\n', match.index) + 1;
    var indent = /^ */.exec(skeleton.slice(lineStart, match.index))[0];
    slots.push({ part: Number(match[1]), indent: indent });
    from = match.index + match[0].length;
  }
  texts.push(skeleton.slice(from));
  return { texts: texts, slots: slots };
}

function partBlob(text, indent) {
  // JSON text never holds a raw line break inside a string, so every one
  // starts a line of the part.
  return new Blob([indent ? text.replace(/\n/g, '\n' + indent) : text]);
}

onmessage = function (event) {
  var message = event.data;
  var job = jobs[message.id];
  try {
    if (message.kind === 'begin') {
      var cut = cutSkeleton(message.skeleton, message.nonce);
      var indents = {};
      cut.slots.forEach(function (slot) { indents[slot.part] = slot.indent; });
      jobs[message.id] = { gap: message.gap, cut: cut, indents: indents, blobs: {}, made: {} };
    } else if (message.kind === 'part' && job && message.blob !== undefined) {
      // A text's JSON the page kept from an earlier document: a text's JSON
      // has no line break, so no indentation changes it.
      job.blobs[message.part] = message.blob;
    } else if (message.kind === 'part' && job) {
      var text = message.text !== undefined ? message.text : JSON.stringify(message.value, null, job.gap);
      job.blobs[message.part] = partBlob(text === undefined ? 'null' : text, job.indents[message.part] || '');
      if (typeof message.value === 'string') job.made[message.part] = job.blobs[message.part];
    } else if (message.kind === 'end' && job) {
      var pieces = [];
      job.cut.slots.forEach(function (slot, k) {
        pieces.push(job.cut.texts[k]);
        pieces.push(job.blobs[slot.part]);
      });
      pieces.push(job.cut.texts[job.cut.texts.length - 1]);
      delete jobs[message.id];
      postMessage({ kind: 'done', id: message.id, blob: new Blob(pieces, { type: 'application/json' }), made: job.made });
    }
  } catch (error) {
    delete jobs[message.id];
    postMessage({ kind: 'failed', id: message.id, reason: String((error && error.message) || error) });
  }
};
