/*
 * Splits path texts by hand, without touching the file system. lastComponent trims trailing
 * separators and takes the run of characters before them. extensionOf and stemOf both split that
 * component at the dot chosen by extensionDot.
 */
#include "path_names.hpp"

namespace quarn {

bool isSeparator(QChar c) {
#ifdef Q_OS_WIN
  return c == QLatin1Char('/') || c == QLatin1Char('\\');
#else
  return c == QLatin1Char('/');
#endif
}

namespace {

// Index of the last "." that splits name and extension, or -1.
qsizetype extensionDot(const QString& component) {
  const qsizetype dot = component.lastIndexOf(QLatin1Char('.'));
  // A dot at index 0 does not count: ".quarn" gives -1, while "a.b.quarn" gives 3.
  return dot > 0 ? dot : -1;
}

}  // namespace

std::optional<QString> lastComponent(const QString& path) {
  qsizetype end = path.size();
  while (end > 0 && isSeparator(path[end - 1])) --end;
  qsizetype begin = end;
  while (begin > 0 && !isSeparator(path[begin - 1])) --begin;
  const QString component = path.mid(begin, end - begin);
  if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String(".."))
    return std::nullopt;
#ifdef Q_OS_WIN
  // A bare drive such as "C:" is treated as a root, not a name.
  if (begin == 0 && component.size() == 2 && component[1] == QLatin1Char(':')) return std::nullopt;
#endif
  return component;
}

std::optional<QString> extensionOf(const QString& path) {
  const auto component = lastComponent(path);
  if (!component) return std::nullopt;
  const qsizetype dot = extensionDot(*component);
  if (dot < 0) return std::nullopt;
  return component->mid(dot + 1);
}

QString stemOf(const QString& path) {
  const auto component = lastComponent(path);
  if (!component) return path;
  const qsizetype dot = extensionDot(*component);
  return dot < 0 ? *component : component->left(dot);
}

}  // namespace quarn
