'use strict';
// The message the toast shows now: its text while it carries its shown
// class, else ''. (innerText would read '' while the toast fades in.)
function toastText(page) {
  return page.evaluate(() => {
    const el = document.getElementById('toast');
    return el.classList.contains('is-shown') ? el.textContent : '';
  });
}

module.exports = { toastText };
