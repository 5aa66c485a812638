// Deep copy through JSON, so a copy looks exactly like the record would after
// a save and reload: absent fields vanish and non-finite numbers become null.
function clone(record) {
  var text = JSON.stringify(record);
  return text === undefined ? undefined : JSON.parse(text);
}
