// The gel cropper: a photograph of a gel is chosen, shown in a dialog, and
// each dragged selection becomes a band strip of the active blot (a new row,
// or the picture of the row waiting for a replacement). The dialog stays open
// for the next row. Only the strip is kept, as a JPEG data address of at most
// 1200 pixels in width; the photograph itself is never stored.

var STRIP_JPEG_QUALITY = 0.88;
var CROP_HINT_START = '拖拽框选条带区域，尽量紧贴条带上下边缘。';
var CROP_HINT_NEXT = '已添加。继续拖拽可框选下一条，抗体名可先改再确认。';

function openGelChooser() {
  var chooser = byId('fileGel');
  if (!chooser) return;
  chooser.onchange = onGelFileChosen;
  // Cleared before it opens, so choosing the same file again still counts.
  chooser.value = '';
  chooser.click();
}

function onGelFileChosen(event) {
  var chooser = event.target;
  var file = chooser.files && chooser.files[0];
  chooser.value = '';
  if (!file) return Promise.resolve();
  return openGelCropper(file);
}

function openGelCropper(file) {
  return readImageFile(file).then(function (image) {
    showCropper(image);
  }, function () {
    toast('图片读取失败，请换一张胶图');
  });
}

// The file as a decoded picture (rejects when it is none).
function readImageFile(file) {
  return new Promise(function (resolve, reject) {
    var reader = new FileReader();
    reader.onload = function () { resolve(reader.result); };
    reader.onerror = function () { reject(reader.error); };
    reader.readAsDataURL(file);
  }).then(function (address) {
    return new Promise(function (resolve, reject) {
      var image = new Image();
      image.onload = function () {
        if (image.naturalWidth > 0 && image.naturalHeight > 0) resolve(image);
        else reject(new Error('empty picture'));
      };
      image.onerror = function () { reject(new Error('not a picture')); };
      image.src = address;
    });
  });
}

function showCropper(image) {
  var blot = currentRecord('blot');
  if (!blot) {
    toast('请先新建一张拼图');
    return;
  }
  var session = { blotId: blot.id, image: image, selection: null, drag: null };
  var antibody = state.cropAntibody == null ? 'Target' : state.cropAntibody;
  // Blank: the row is as tall as keeps the strip's proportions.
  var height = state.cropHeight == null ? '' : state.cropHeight;
  openModal('<h2 class="modal-title">裁剪条带</h2>' +
    '<p class="modal-text">在胶图上拖拽框选一条条带（一行），确认后加入当前拼图；可反复框选多行。</p>' +
    '<div class="crop-stage" id="cropStage"><div class="crop-box" id="cropBox" hidden></div></div>' +
    '<div class="crop-fields">' +
    '<label class="crop-field"><span class="insp-label">抗体名</span><input class="insp-input" type="text" id="cropAntibody" value="' +
    esc(antibody) + '" spellcheck="false" autocomplete="off"></label>' +
    '<label class="crop-field crop-field-height"><span class="insp-label">行高</span><input class="insp-input" type="number" min="16" max="160" id="cropHeight" placeholder="自动" value="' +
    esc(height) + '"></label></div>' +
    '<p class="insp-muted" id="cropHint">' + esc(CROP_HINT_START) + '</p>' +
    '<div class="modal-actions"><button type="button" class="btn" data-modal-cancel>关闭</button>' +
    '<button type="button" class="btn btn-primary" data-modal-ok>确认裁剪</button></div>',
  null, function () {
    confirmCrop(session);
    return false;  // the dialog stays for the next row
  }, {
    wide: true,
    bare: true,
    onCancel: function () { state.pendingBandRow = null; }
  });
  var stage = byId('cropStage');
  image.className = 'crop-image';
  image.draggable = false;
  image.alt = '';
  stage.insertBefore(image, stage.firstChild);
  stage.addEventListener('pointerdown', function (event) { startCropDrag(session, event); });
}

// ---- dragging a selection

// A pointer position on the shown picture, kept inside it.
function pointOnPicture(image, event) {
  var box = image.getBoundingClientRect();
  return {
    x: clampTo(event.clientX - box.left, 0, box.width),
    y: clampTo(event.clientY - box.top, 0, box.height)
  };
}

function startCropDrag(session, event) {
  if (event.button !== undefined && event.button !== 0) return;
  event.preventDefault();
  var start = pointOnPicture(session.image, event);
  session.selection = selectionBetween(start, start);
  drawCropBox(session.selection);
  function move(e) {
    session.selection = selectionBetween(start, pointOnPicture(session.image, e));
    drawCropBox(session.selection);
  }
  function end() {
    window.removeEventListener('pointermove', move);
    window.removeEventListener('pointerup', end);
    window.removeEventListener('pointercancel', end);
  }
  window.addEventListener('pointermove', move);
  window.addEventListener('pointerup', end);
  window.addEventListener('pointercancel', end);
}

function drawCropBox(selection) {
  var box = byId('cropBox');
  if (!box) return;
  if (!selection || selection.w < 3 || selection.h < 3) {
    box.hidden = true;
    return;
  }
  box.style.left = selection.x + 'px';
  box.style.top = selection.y + 'px';
  box.style.width = selection.w + 'px';
  box.style.height = selection.h + 'px';
  box.hidden = false;
}

// ---- confirming

// The strip of the photograph under `geometry`, as a JPEG data address.
function cropStrip(image, geometry) {
  var canvas = document.createElement('canvas');
  canvas.width = geometry.dw;
  canvas.height = geometry.dh;
  var context = canvas.getContext('2d');
  // White under the picture: a transparent PNG would turn black in a JPEG.
  context.fillStyle = '#fff';
  context.fillRect(0, 0, geometry.dw, geometry.dh);
  context.drawImage(image, geometry.sx, geometry.sy, geometry.sw, geometry.sh, 0, 0, geometry.dw, geometry.dh);
  return canvas.toDataURL('image/jpeg', STRIP_JPEG_QUALITY);
}

function confirmCrop(session) {
  var image = session.image;
  var shown = image.getBoundingClientRect();
  var geometry = cropGeometry(session.selection, image.naturalWidth, image.naturalHeight, shown.width, shown.height);
  if (!geometry) {
    toast('请先在胶图上框选条带');
    return;
  }
  var blot = blotById(session.blotId);
  if (!blot) {
    toast('请先新建一张拼图');
    return;
  }
  var strip = cropStrip(image, geometry);
  var antibodyField = byId('cropAntibody');
  var heightField = byId('cropHeight');
  var antibody = (antibodyField ? antibodyField.value : '').trim() || 'Target';
  var height = stripRowHeight(heightField ? heightField.value : '');
  var aspect = geometry.dw / geometry.dh;
  state.cropAntibody = antibody;
  state.cropHeight = height;
  if (state.pendingBandRow) {
    // A row deleted meanwhile is simply not there to change.
    var row = findBandRow(blot, state.pendingBandRow);
    if (row) {
      row.image = strip;
      row.antibody = antibody;
      row.aspect = aspect;
      setStripRowHeight(row, height);
    }
    state.pendingBandRow = null;
    toast('已替换条带图');
  } else {
    var added = { id: uid('row'), antibody: antibody, image: strip, aspect: aspect };
    setStripRowHeight(added, height);
    blotRows(blot).push(added);
    toast('已添加一条条带，可继续框选');
  }
  session.selection = null;
  drawCropBox(null);
  var hint = byId('cropHint');
  if (hint) hint.textContent = CROP_HINT_NEXT;
  renderAll();
}
