// Reads a typed, pasted or imported cell (and axis limits) as a finite number,
// or null for an empty or unreadable cell.

// Spelled out rather than \s so the set does not follow the engine's Unicode
// tables.
var NUM_SPACE = /[ \t\n\r\v\f\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]/g;
// Every part can match a given character in one way only, so a failed match
// backs off in linear time (a long run of digits ending in a letter would
// otherwise take quadratic time and freeze the page).
var NUM_DECIMAL = /^[+-]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$/;
var NUM_GROUPED = /^[+-]?[0-9]{1,3}(?:,[0-9]{3})+(?:\.[0-9]*)?(?:[eE][+-]?[0-9]+)?$/;
var NUM_DOT_GROUPED = /^[+-]?[0-9]{1,3}(?:\.[0-9]{3})+(?:,[0-9]*)?$/;
var NUM_PREFIXED = /^0(?:[xX]([0-9a-fA-F]+)|[oO]([0-7]+)|[bB]([01]+))$/;

// Powers of ten that are exact doubles.
var NUM_EXACT_TENS = [1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22];

// What num reads from text[start..end) when it is a plain decimal (sign,
// digits, at most one point, an exponent: what NUM_DECIMAL takes, and nothing
// else), read without regular expressions or a copy of the text: nearly
// every pasted or imported cell is one. Undefined for any other text, which
// the full reading then takes. Up to 15 significant digits and 22 powers of
// ten the one multiplication or division of two exact doubles is the
// correctly rounded value, the same double Number() gives; anything longer
// is left to Number().
function plainDecimalAt(text, start, end) {
  var i = start;
  var code = text.charCodeAt(i);
  var negative = code === 45;
  if (negative || code === 43) i++;
  var mantissa = 0;
  var significant = 0;
  var scale = 0;
  var digits = 0;
  for (; i < end; i++) {
    code = text.charCodeAt(i);
    if (code < 48 || code > 57) break;
    digits++;
    if (mantissa !== 0 || code !== 48) {
      mantissa = mantissa * 10 + (code - 48);
      significant++;
    }
  }
  if (i < end && code === 46) {
    for (i++; i < end; i++) {
      code = text.charCodeAt(i);
      if (code < 48 || code > 57) break;
      digits++;
      scale--;
      if (mantissa !== 0 || code !== 48) {
        mantissa = mantissa * 10 + (code - 48);
        significant++;
      }
    }
  }
  if (digits === 0) return undefined;
  var exponent = 0;
  if (i < end && (code === 101 || code === 69)) {
    i++;
    var below = i < end && text.charCodeAt(i) === 45;
    if (below || (i < end && text.charCodeAt(i) === 43)) i++;
    var exponentDigits = 0;
    for (; i < end; i++) {
      code = text.charCodeAt(i);
      if (code < 48 || code > 57) break;
      exponentDigits++;
      if (exponent < 1e6) exponent = exponent * 10 + (code - 48);
    }
    if (exponentDigits === 0) return undefined;
    if (below) exponent = -exponent;
  }
  if (i !== end) return undefined;
  var power = scale + exponent;
  var value;
  if (mantissa === 0) value = 0;
  else if (significant <= 15 && power >= 0 && power <= 22) value = mantissa * NUM_EXACT_TENS[power];
  else if (significant <= 15 && power < 0 && power >= -22) value = mantissa / NUM_EXACT_TENS[-power];
  else return finiteOrNull(Number(text.slice(start, end)));
  return negative ? -value : value;
}

function finiteOrNull(n) {
  return isFinite(n) ? n : null;
}

function num(value) {
  if (typeof value === 'number') return isFinite(value) ? value : null;
  if (value === null || value === undefined) return null;
  if (typeof value === 'string') {
    var plain = plainDecimalAt(value, 0, value.length);
    if (plain !== undefined) return plain;
  }
  var text = String(value)
    .replace(NUM_SPACE, '')
    .replace(/%/g, '')
    .replace(/\u2212/g, '-');
  if (text === '') return null;
  // A comma groups thousands only in whole groups of three ("1,234",
  // "12,345.6"); a single comma anywhere else is a decimal comma ("1,5").
  if (text.indexOf(',') >= 0) {
    if (NUM_GROUPED.test(text)) text = text.replace(/,/g, '');
    else if (text.indexOf(',') === text.lastIndexOf(',') && text.indexOf('.') < 0) text = text.replace(',', '.');
    else return null;
  }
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

// A cell of a block or file written with decimal commas: "." groups
// thousands there ("1.234,5" is 1234.5, "1.000" is 1000), "," is the point.
function decimalCommaNum(value) {
  if (typeof value === 'number' || value === null || value === undefined) return num(value);
  var text = String(value).replace(NUM_SPACE, '');
  if (NUM_DOT_GROUPED.test(text)) text = text.replace(/\./g, '');
  if (text.indexOf('.') >= 0 && text.indexOf(',') >= 0) return null;
  return num(text.replace(',', '.'));
}

// Whether the pieces of a block or file are written with decimal commas:
// some piece can only be read that way ("0,1", "21,60", "1.234,5",
// "1.234.567") and none can only be read with a decimal point ("0.15",
// "1,234.5").
function usesDecimalComma(rows) {
  var comma = false;
  for (var i = 0; i < rows.length; i++) {
    for (var j = 0; j < rows[i].length; j++) {
      var mark = decimalMarkOf(rows[i][j]);
      if (mark === DECIMAL_POINT) return false;
      if (mark === DECIMAL_COMMA) comma = true;
    }
  }
  return comma;
}

var DECIMAL_COMMA = 1;
var DECIMAL_POINT = 2;

// DECIMAL_COMMA for a piece that can only be read with a decimal comma,
// DECIMAL_POINT for one that can only be read with a decimal point, else 0.
function decimalMarkOf(piece) {
  var text = String(piece);
  // Without a point or a comma a piece says nothing about either.
  if (text.indexOf('.') < 0 && text.indexOf(',') < 0) return 0;
  text = text.replace(NUM_SPACE, '');
  if (NUM_COMMA_ONLY.test(text) || (NUM_DOT_GROUPED.test(text) && (text.indexOf(',') >= 0 || text.split('.').length > 2))) return DECIMAL_COMMA;
  if (NUM_POINT_ONLY.test(text) || (text.indexOf(',') >= 0 && text.indexOf('.') > text.indexOf(','))) return DECIMAL_POINT;
  return 0;
}

// "12,1", "0,15", "1234,5": a comma that cannot group thousands.
var NUM_COMMA_ONLY = /^[+-]?(?:[0-9]*,(?:[0-9]{1,2}|[0-9]{4,})|[0-9]{4,},[0-9]+|0,[0-9]+)$/;
// "0.15", "12.5", "3.14159": a point that cannot group thousands.
var NUM_POINT_ONLY = /^[+-]?(?:[0-9]*\.(?:[0-9]{1,2}|[0-9]{4,})|[0-9]{4,}\.[0-9]+|0\.[0-9]+)$/;
