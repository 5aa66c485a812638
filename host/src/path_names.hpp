#pragma once
// Names taken from path texts: the separators, the last component, its extension and its stem.
#include <QString>

#include <optional>

namespace quarn {

// A character that separates path components on this platform ("/", and "\\" on Windows).
bool isSeparator(QChar c);

// The last component, ignoring trailing separators; nothing for "/", "", "." and "..".
std::optional<QString> lastComponent(const QString& path);

// The text after the last "." of the last component. A component that begins with its
// only "." (".quarn") has no extension; "name." has an empty one.
std::optional<QString> extensionOf(const QString& path);

// The last component without its extension; the whole path when it has no last component.
QString stemOf(const QString& path);

}  // namespace quarn
