// Identifiers: prefix + time in ms (base 36) + per-page counter (base 36).
// The counter keeps identifiers made within one millisecond apart; the time
// keeps identifiers of different page loads apart.
var uid = (function () {
  var counter = 0;
  return function uid(prefix) {
    counter += 1;
    return String(prefix) + Date.now().toString(36) + counter.toString(36);
  };
})();
