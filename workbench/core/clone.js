// Deep copy through JSON, so a copy looks exactly like the record would after
// a save and reload: absent fields vanish and non-finite numbers become null.
function clone(record) {
  var text = JSON.stringify(record);
  return text === undefined ? undefined : JSON.parse(text);
}

// A shallow copy of a record's own fields, `left` out. Each field is defined,
// not assigned, so a member named "__proto__" (a document may carry one)
// stays a plain field instead of becoming the copy's prototype.
function copyOwnFields(record, left) {
  var copy = {};
  Object.keys(record).forEach(function (key) {
    if (key === left) return;
    Object.defineProperty(copy, key, { value: record[key], enumerable: true, writable: true, configurable: true });
  });
  return copy;
}
