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

function navListHtml(kind) {
  var kindInfo = RECORD_KINDS[kind];
  var list = kindList(kind).filter(function (r) { return r; });
  if (!list.length) return '<li class="nav-empty">' + esc(kindInfo.emptyNote) + '</li>';
  var shown = viewKind(state.view) === kind ? currentRecord(kind) : null;
  return list.map(function (record) {
    return navItemHtml(kind, record, shown === record);
  }).join('');
}

function renderNav() {
  NAV_KINDS.forEach(function (kind) {
    var el = byId(RECORD_KINDS[kind].navList);
    if (el) el.innerHTML = navListHtml(kind);
  });
  var count = byId('resultCount');
  if (count) count.textContent = String(kindList('result').length);
  applyNavOverflow();
  setTimeout(applyNavOverflow, NAV_RECHECK_MS);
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
  scroller.addEventListener('scroll', function () {
    if (navScrollFrame) return;
    navScrollFrame = requestAnimationFrame(function () {
      navScrollFrame = 0;
      applyNavOverflow();
    });
  }, { passive: true });
}
