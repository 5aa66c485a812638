#include "platform/qt_dialogs.hpp"

#include <QFileDialog>

namespace quarn {

namespace {

QString filterText(const FileFilter& filter) {
  QStringList patterns;
  for (const QString& extension : filter.extensions) patterns << QStringLiteral("*.") + extension;
  return filter.name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

std::optional<QString> chosen(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  return path;
}

}  // namespace

std::optional<QString> QtDialogs::saveFile(const QString& title, const FileFilter& filter,
                                           const QString& suggestedName) {
  return chosen(QFileDialog::getSaveFileName(parent_, title, suggestedName, filterText(filter)));
}

std::optional<QString> QtDialogs::openFile(const QString& title, const FileFilter& filter) {
  return chosen(QFileDialog::getOpenFileName(parent_, title, QString(), filterText(filter)));
}

}  // namespace quarn
