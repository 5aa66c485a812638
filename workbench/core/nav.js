// The navigation panel: five lists of the project's records, the result
// count, and the hover slide of names too long for their entry.

var NAV_RECHECK_MS = 80;

// Small line icons, one per record kind.
var NAV_ICONS = {
  table: '<rect x="2.5" y="3" width="11" height="10" rx="1.5"/><path d="M2.5 6.5h11M6.5 6.5V13"/>',
  graph: '<path d="M3 13V3M3 13h10"/><path d="M5.5 11V8M8.5 11V6M11.5 11V4.5"/>',
  blot: '<rect x="2.5" y="3" width="11" height="10" rx="1.5"/><path d="M4.5 6h2M9.5 6h2M4.5 10h2M9.5 10h2"/>',
  schematic: '<circle cx="4.5" cy="4.5" r="2"/><circle cx="11.5" cy="11.5" r="2"/><rect x="9.5" y="2.5" width="4" height="4" rx="1"/><path d="M6.5 4.5h3M11.5 6.5v3M5.8 6l4.3 4.2"/>',
  result: '<path d="M4 2.5h5.5L12.5 5.5v8H4z"/><path d="M9.5 2.5v3h3M6 8.5h4.5M6 11h3"/>'
};

function navIcon(kind) {
  return '<svg class="nav-icon" viewBox="0 0 16 16" aria-hidden="true">' + NAV_ICONS[kind] + '</svg>';
}

// An entry shows at most this many characters of its name (the tooltip
// holds it whole): a longer one would slide for minutes, and laying out its
// whole text on every render holds the page.
var NAV_NAME_SHOWN = 200;

// One list entry. The id rides under the mark of its kind (data-table-id,
// data-graph-id, ...), which the page-wide click handler looks for.
function navItemHtml(kind, record, current) {
  var name = record.name == null ? '' : String(record.name);
  var shown = name.length > NAV_NAME_SHOWN ? cutUnits(name, NAV_NAME_SHOWN) + '…' : name;
  return '<li><button type="button" class="nav-item' + (current ? ' is-current' : '') + '"' +
    ' data-' + kind + '-id="' + esc(record.id) + '" title="' + esc(name) + '"' +
    (current ? ' aria-current="true"' : '') + '>' + navIcon(kind) +
    '<span class="nav-name"><span class="nav-name-text">' + esc(shown) + '</span></span></button></li>';
}

function navListHtml(kind, list) {
  var kindInfo = RECORD_KINDS[kind];
  if (!list) list = kindList(kind).filter(function (r) { return r; });
  if (!list.length) return '<li class="nav-empty">' + esc(kindInfo.emptyNote) + '</li>';
  return navRowsHtml(kind, list, 0, list.length);
}

function navRowsHtml(kind, list, first, end) {
  var shown = viewKind(state.view) === kind ? currentRecord(kind) : null;
  var html = '';
  for (var i = first; i < end; i++) html += navItemHtml(kind, list[i], shown === list[i]);
  return html;
}

// A list longer than this is windowed: only its entries in and near the
// panel's visible part are made, and the list's padding stands for the
// others, so a project of thousands of records renders as fast as a small
// one. Every entry has the same size, so an entry's place is its index.
var NAV_WINDOW_MIN = 200;
// Entries made beyond each edge of the visible part.
var NAV_WINDOW_EXTRA = 24;
// The size of one entry along the list before one has been measured.
var NAV_STEP_GUESS = { vertical: 31, horizontal: 172 };

// kind → { el, records, first, end, horizontal }: the windowed lists.
var navWindows = {};
var navStep = { vertical: 0, horizontal: 0 };

function renderNav() {
  var windowed = false;
  NAV_KINDS.forEach(function (kind) {
    var el = byId(RECORD_KINDS[kind].navList);
    if (!el) return;
    var list = kindList(kind).filter(function (r) { return r; });
    if (list.length > NAV_WINDOW_MIN) {
      var before = navWindows[kind];
      navWindows[kind] = { el: el, records: list, first: before ? before.first : 0, end: before ? before.end : 0, drawn: false };
      windowed = true;
      return;
    }
    delete navWindows[kind];
    unwindowNavList(el);
    el.innerHTML = navListHtml(kind, list);
  });
  if (windowed) placeNavWindows(true);
  var count = byId('resultCount');
  if (count) count.textContent = String(kindList('result').length);
  applyNavOverflow();
  setTimeout(applyNavOverflow, NAV_RECHECK_MS);
}

function unwindowNavList(el) {
  if (!el.classList.contains('is-windowed')) return;
  el.classList.remove('is-windowed');
  ['padding-top', 'padding-bottom', 'padding-left', 'padding-right'].forEach(function (name) { el.style.removeProperty(name); });
}

// The entries [first, end) of a windowed list as its rows, the padding
// before and after standing for the rest. A focused entry that is made
// again keeps the focus.
function drawNavWindow(kind, win, first, end) {
  var el = win.el;
  var n = win.records.length;
  var step = navStep[win.horizontal ? 'horizontal' : 'vertical'] || NAV_STEP_GUESS[win.horizontal ? 'horizontal' : 'vertical'];
  var focused = document.activeElement;
  var focusedId = focused && el.contains(focused) ? focused.getAttribute('data-' + kind + '-id') : null;
  el.classList.add('is-windowed');
  el.innerHTML = navRowsHtml(kind, win.records, first, end);
  el.style.setProperty(win.horizontal ? 'padding-left' : 'padding-top', first * step + 'px');
  el.style.setProperty(win.horizontal ? 'padding-right' : 'padding-bottom', (n - end) * step + 'px');
  el.style.removeProperty(win.horizontal ? 'padding-top' : 'padding-left');
  el.style.removeProperty(win.horizontal ? 'padding-bottom' : 'padding-right');
  win.first = first;
  win.end = end;
  win.step = step;
  win.drawn = true;
  if (focusedId !== null) {
    var again = navEntryButton(kind, focusedId);
    if (again) again.focus({ preventScroll: true });
  }
}

function navEntryButton(kind, id) {
  var win = navWindows[kind];
  var el = win ? win.el : byId(RECORD_KINDS[kind].navList);
  if (!el) return null;
  var buttons = el.querySelectorAll('[data-' + kind + '-id]');
  for (var i = 0; i < buttons.length; i++) {
    if (buttons[i].getAttribute('data-' + kind + '-id') === String(id)) return buttons[i];
  }
  return null;
}

// Makes the visible part of every windowed list. `redraw`: the records
// changed, so even a list whose window stays is made again. The sizes are
// read for all lists before any is written, so the layout is made once
// (twice when the window moved).
function placeNavWindows(redraw) {
  var kinds = Object.keys(navWindows);
  if (!kinds.length) return;
  // First the whole length of each list, so the places read next hold.
  kinds.forEach(function (kind) {
    var win = navWindows[kind];
    if (!redraw && win.drawn) return;
    var n = win.records.length;
    drawNavWindow(kind, win, Math.min(win.first, n), Math.min(win.end, n));
  });
  var nav = byId('nav');
  var scroller = nav && (nav.querySelector('.nav-scroll') || nav);
  if (!scroller) return;
  var view = scroller.getBoundingClientRect();
  var wanted = kinds.map(function (kind) {
    var win = navWindows[kind];
    win.horizontal = getComputedStyle(win.el).display === 'flex';
    var axis = win.horizontal ? 'horizontal' : 'vertical';
    measureNavStep(win, axis);
    var step = navStep[axis] || NAV_STEP_GUESS[axis];
    var box = win.el.getBoundingClientRect();
    var from = win.horizontal ? view.left - box.left : view.top - box.top;
    var to = win.horizontal ? view.right - box.left : view.bottom - box.top;
    var n = win.records.length;
    var first = Math.max(0, Math.min(n, Math.floor(from / step) - NAV_WINDOW_EXTRA));
    var end = Math.max(first, Math.min(n, Math.ceil(to / step) + NAV_WINDOW_EXTRA));
    return [kind, first, end, step];
  });
  wanted.forEach(function (w) {
    var win = navWindows[w[0]];
    if (win.first !== w[1] || win.end !== w[2] || win.step !== w[3]) drawNavWindow(w[0], win, w[1], w[2]);
  });
}

// The size of one entry along its list (with the gap between entries),
// taken from a drawn entry.
function measureNavStep(win, axis) {
  var rows = win.el.children;
  if (rows.length < 2) return;
  var a = rows[0].getBoundingClientRect();
  var b = rows[1].getBoundingClientRect();
  var step = axis === 'horizontal' ? b.left - a.left : b.top - a.top;
  if (step > 0) navStep[axis] = step;
}

// The slide of one entry name: how far it moves and how long each way
// takes, or null when the name fits (within a pixel).
function navOverflow(naturalWidth, visibleWidth) {
  var overflow = naturalWidth - visibleWidth;
  if (!(overflow > 1)) return null;
  return {
    shift: -(overflow + 2) + 'px',
    duration: Math.max(2.5, overflow / 22).toFixed(1) + 's'
  };
}

// Entries this far outside the panel's visible part are measured too; the
// others when the panel scrolls to them, so a project of thousands of
// records is not laid out entry by entry on every render.
var NAV_MEASURE_MARGIN = 300;
var navScrollFrame = 0;

// Measures first and writes after, so the layout is made once, not once
// per entry.
function applyNavOverflow() {
  var nav = byId('nav');
  if (!nav) return;
  var scroller = nav.querySelector('.nav-scroll') || nav;
  bindNavScroll(scroller);
  var view = scroller.getBoundingClientRect();
  var names = nav.querySelectorAll('.nav-name');
  var slides = [];
  for (var i = 0; i < names.length; i++) {
    var box = names[i];
    var text = box.firstElementChild;
    var item = box.parentNode;
    if (!text || !item) continue;
    var at = item.getBoundingClientRect();
    if (at.bottom < view.top - NAV_MEASURE_MARGIN || at.top > view.bottom + NAV_MEASURE_MARGIN ||
        at.right < view.left - NAV_MEASURE_MARGIN || at.left > view.right + NAV_MEASURE_MARGIN) continue;
    slides.push([item, navOverflow(text.scrollWidth, box.clientWidth)]);
  }
  slides.forEach(function (entry) {
    var item = entry[0];
    var slide = entry[1];
    if (slide) {
      item.classList.add('is-overflow');
      item.style.setProperty('--nav-shift', slide.shift);
      item.style.setProperty('--nav-slide', slide.duration);
    } else {
      item.classList.remove('is-overflow');
      item.style.removeProperty('--nav-shift');
      item.style.removeProperty('--nav-slide');
    }
  });
}

function bindNavScroll(scroller) {
  if (scroller.hasAttribute('data-overflow-bound')) return;
  scroller.setAttribute('data-overflow-bound', '');
  var follow = function (resized) {
    if (navScrollFrame) return;
    navScrollFrame = requestAnimationFrame(function () {
      navScrollFrame = 0;
      // A resize may turn the panel into the strip and back.
      placeNavWindows(resized === true);
      applyNavOverflow();
    });
  };
  scroller.addEventListener('scroll', follow, { passive: true });
  window.addEventListener('resize', function () { follow(true); });
  byId('nav').addEventListener('keydown', onNavKey);
}

// Up and down (left and right in the strip), Home and End move the focus
// along a list; Tab goes through a windowed list entry by entry as through
// a whole one.
function onNavKey(event) {
  var button = event.target && typeof event.target.closest === 'function' ? event.target.closest('.nav-item') : null;
  if (!button || event.altKey || event.ctrlKey || event.metaKey) return;
  var kind = navListKind(button.closest('.nav-list'));
  if (!kind) return;
  var win = navWindows[kind];
  var records = win ? win.records : kindList(kind).filter(function (r) { return r; });
  var id = button.getAttribute('data-' + kind + '-id');
  var index = -1;
  for (var i = 0; i < records.length; i++) {
    if (String(records[i].id) === id) { index = i; break; }
  }
  if (index < 0) return;
  var strip = getComputedStyle(button.closest('.nav-list')).display === 'flex';
  var key = event.key;
  var target;
  if (key === 'ArrowDown' || (strip && key === 'ArrowRight')) target = index + 1;
  else if (key === 'ArrowUp' || (strip && key === 'ArrowLeft')) target = index - 1;
  else if (key === 'Home' && !event.shiftKey) target = 0;
  else if (key === 'End' && !event.shiftKey) target = records.length - 1;
  else if (key === 'Tab' && win) {
    target = index + (event.shiftKey ? -1 : 1);
    // Past the ends, or to an entry already made, the browser's own Tab does.
    if (target < 0 || target >= records.length || navEntryButton(kind, records[target].id)) return;
  } else return;
  if (target < 0 || target >= records.length) return;
  event.preventDefault();
  focusNavEntry(kind, records, target);
}

function navListKind(list) {
  if (!list) return null;
  for (var i = 0; i < NAV_KINDS.length; i++) {
    if (RECORD_KINDS[NAV_KINDS[i]].navList === list.id) return NAV_KINDS[i];
  }
  return null;
}

// Scrolls entry `index` of a list into the panel (making it first in a
// windowed list) and gives it the focus.
function focusNavEntry(kind, records, index) {
  var win = navWindows[kind];
  var scroller = byId('nav').querySelector('.nav-scroll') || byId('nav');
  if (win) {
    var axis = win.horizontal ? 'horizontal' : 'vertical';
    var step = navStep[axis] || NAV_STEP_GUESS[axis];
    var view = scroller.getBoundingClientRect();
    var box = win.el.getBoundingClientRect();
    var start = (win.horizontal ? box.left - view.left : box.top - view.top) + index * step;
    var room = win.horizontal ? view.width : view.height;
    var shift = start < 0 ? start : start + step > room ? start + step - room : 0;
    if (win.horizontal) scroller.scrollLeft += shift;
    else scroller.scrollTop += shift;
    placeNavWindows(false);
  }
  var button = navEntryButton(kind, records[index].id);
  if (button) button.focus();
}
