/*
 * Implements the command-line render's save answer and its console messages. A save turns the
 * page's proposed name into a path inside the output folder that no earlier save of the run was
 * given. Messages go to standard error, and every confirmation is declined.
 */
#include "render_facilities.hpp"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace quarn {

std::optional<QString> OutputFolderDialogs::saveFile(const QString&, const FileFilter& filter,
                                                     const QString& suggestedName) {
  // The page proposes a bare file name; anything with a folder in it is cut to its name.
  QString name = QFileInfo(suggestedName).fileName();
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    name = QStringLiteral("untitled");
  QFileInfo parts(name);
  QString suffix = parts.suffix();
  QString base = parts.completeBaseName();
  // A name without a suffix keeps all of itself as the base and takes the filter's first
  // extension: "chart" with ["svg"] becomes "chart.svg".
  if (suffix.isEmpty() && !filter.extensions.isEmpty()) {
    suffix = filter.extensions.first();
    base = name;
  }
  QString candidate = base + QLatin1Char('.') + suffix;
  // Names are compared lower-cased, so after "Chart.svg" the name "chart.svg" becomes "chart
  // (2).svg", and then "chart (3).svg".
  for (int n = 2; given_.contains(candidate.toLower()); ++n)
    candidate = QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(suffix);
  given_.insert(candidate.toLower());
  return QDir(folder_).filePath(candidate);
}

void ConsoleMessageBox::inform(const QString& title, const QString& text) {
  std::fprintf(stderr, "quarn render: %s: %s\n", qPrintable(title), qPrintable(text));
}

bool ConsoleMessageBox::confirm(const QString& title, const QString& text) {
  inform(title, text);
  // A render never agrees to anything it is asked.
  return false;
}

}  // namespace quarn
