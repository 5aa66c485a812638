// Putting a project file at the front of the recent list after a save or an
// open. The list is read by storedRecentList and mirrored into the native
// menu by sendRecentToMenu.

var RECENT_MAX = 20;

// Entries are told apart by the exact path text.
function rememberRecent(path, name) {
  if (!path) return;
  var list = storedRecentList().filter(function (entry) { return entry && entry.path !== path; });
  list.unshift({ path: path, name: name || '未命名项目', at: Date.now() });
  try {
    localStorage.setItem('quarn.recent.v1', JSON.stringify(list.slice(0, RECENT_MAX)));
  } catch (e) {
    // A full or missing store only costs the menu its history.
  }
  if (isDesktop()) sendRecentToMenu();
}
