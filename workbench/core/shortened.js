// Texts the layout shortens (view titles and navigation names with an
// ellipsis, a choice too long for its select) carry their full text as a
// tooltip. Marked once the page has been laid out and translated, after
// every full render and on resizing; a tooltip this sets is taken away
// again when the text fits.

var SHORTENED_TEXTS = '.view-title, .nav-name, .schem-comp-name, .insp-label';
var SHORTENED_SELECTS = 'select.insp-input';
var shortenedFrame = 0;

function selectTextWidth(select, text) {
  var measure = selectTextWidth.context || (selectTextWidth.context = document.createElement('canvas').getContext('2d'));
  var style = getComputedStyle(select);
  measure.font = style.fontWeight + ' ' + style.fontSize + ' ' + style.fontFamily;
  return measure.measureText(text).width;
}

function markShortenedNow() {
  shortenedFrame = 0;
  var mark = function (el, text, shortened) {
    var own = el.hasAttribute('data-shortened');
    if (shortened && text) {
      el.setAttribute('title', text);
      el.setAttribute('data-shortened', '');
    } else if (own) {
      el.removeAttribute('title');
      el.removeAttribute('data-shortened');
    }
  };
  var texts = document.querySelectorAll(SHORTENED_TEXTS);
  for (var i = 0; i < texts.length; i++) {
    var el = texts[i];
    if (!el.getClientRects().length) continue;
    // A tooltip of the element's own (a translated label) is left alone.
    if (el.hasAttribute('title') && !el.hasAttribute('data-shortened')) continue;
    mark(el, el.textContent.trim(), el.scrollWidth > el.clientWidth + 1);
  }
  var selects = document.querySelectorAll(SHORTENED_SELECTS);
  for (var j = 0; j < selects.length; j++) {
    var select = selects[j];
    if (!select.getClientRects().length || (select.hasAttribute('title') && !select.hasAttribute('data-shortened'))) continue;
    var option = select.selectedOptions && select.selectedOptions[0];
    var text = option ? option.textContent.trim() : '';
    var style = getComputedStyle(select);
    var room = select.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    mark(select, text, !!text && selectTextWidth(select, text) > room + 1);
  }
}

function markShortened() {
  if (typeof requestAnimationFrame !== 'function' || shortenedFrame) return;
  // Two frames: the translation of the new texts runs between them.
  shortenedFrame = requestAnimationFrame(function () { requestAnimationFrame(markShortenedNow); });
}
