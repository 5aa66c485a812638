// Reads a typed, pasted or imported cell (and axis limits) as a finite number,
// or null for an empty or unreadable cell.

// Spelled out rather than \s so the set does not follow the engine's Unicode
// tables.
var NUM_SPACE = /[ \t\n\r\v\f\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]/g;
// Every part can match a given character in one way only, so a failed match
// backs off in linear time (a long run of digits ending in a letter would
// otherwise take quadratic time and freeze the page).
var NUM_DECIMAL = /^[+-]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$/;
var NUM_PREFIXED = /^0(?:[xX]([0-9a-fA-F]+)|[oO]([0-7]+)|[bB]([01]+))$/;

function num(value) {
  if (typeof value === 'number') return isFinite(value) ? value : null;
  if (value === null || value === undefined) return null;
  var text = String(value)
    .replace(NUM_SPACE, '')
    .replace(/[,%]/g, '')
    .replace(/\u2212/g, '-');
  if (text === '') return null;
  var n = null;
  if (NUM_DECIMAL.test(text)) {
    // Number() rounds a validated decimal to the nearest double.
    n = Number(text);
  } else {
    var m = NUM_PREFIXED.exec(text);
    if (!m) return null;
    var radix = m[1] ? 16 : m[2] ? 8 : 2;
    n = parseInt(m[1] || m[2] || m[3], radix);
    // parseInt may round long digit strings loosely; BigInt converts exactly
    // and turns a value past the double range into Infinity.
    if (n > Number.MAX_SAFE_INTEGER) n = Number(BigInt(text));
  }
  return isFinite(n) ? n : null;
}
