// Every user text passes through here before it enters generated HTML or SVG.
// Attribute values are always written in double quotes, so the apostrophe
// can stay as it is.
function esc(value) {
  if (value === null || value === undefined) return '';
  return String(value)
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
}
