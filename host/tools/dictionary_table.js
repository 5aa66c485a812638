'use strict';
// Build-time tool: writes the page's English dictionary (workbench/i18n/dictionary.js)
// as a C++ table, so the host's own texts (menu, dialog titles, about box) take
// their English from the one dictionary the page uses, with the native menu's own
// readings (I18N_NATIVE_MENU) over it.
// Usage: node dictionary_table.js <dictionary.js> <output.cpp>
const fs = require('fs');
const vm = require('vm');

const [source, output] = process.argv.slice(2);
if (!source || !output) {
  console.error('usage: dictionary_table.js <dictionary.js> <output.cpp>');
  process.exit(2);
}
const sandbox = {};
vm.runInNewContext(`${fs.readFileSync(source, 'utf8')}
this.rows = Object.assign({}, I18N_DICTIONARY, typeof I18N_NATIVE_MENU === 'object' ? I18N_NATIVE_MENU : {});`,
sandbox, { filename: source });
const rows = sandbox.rows;
if (!rows || typeof rows !== 'object') {
  console.error(`${source} defines no I18N_DICTIONARY`);
  process.exit(1);
}

// Every byte outside plain ASCII letters, digits and spaces as a three-digit octal
// escape: octal escapes end after three digits, so no following character can extend one.
function cString(text) {
  let out = '"';
  for (const byte of Buffer.from(text, 'utf8')) {
    const plain = (byte >= 0x30 && byte <= 0x39) || (byte >= 0x41 && byte <= 0x5a) || (byte >= 0x61 && byte <= 0x7a) || byte === 0x20;
    out += plain ? String.fromCharCode(byte) : `\\${byte.toString(8).padStart(3, '0')}`;
  }
  return `${out}"`;
}

const lines = Object.keys(rows).map((key) => `      {${cString(key)}, ${cString(String(rows[key]))}},`);
const text = `// Generated from ${require('path').basename(source)} by dictionary_table.js; do not edit.
#include "interface_language.hpp"

namespace quarn {

const QHash<QString, QString>& interfaceDictionary() {
  static const QHash<QString, QString> rows = [] {
    static const char* const pairs[][2] = {
${lines.join('\n')}
    };
    QHash<QString, QString> table;
    for (const auto& pair : pairs) table.insert(QString::fromUtf8(pair[0]), QString::fromUtf8(pair[1]));
    return table;
  }();
  return rows;
}

}  // namespace quarn
`;
// Rewritten only when the text changes, so an unchanged dictionary rebuilds nothing.
if (!fs.existsSync(output) || fs.readFileSync(output, 'utf8') !== text) fs.writeFileSync(output, text);
