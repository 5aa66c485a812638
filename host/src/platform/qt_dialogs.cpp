/*
 * Qt file dialogs opened over the window given through setParentWindow. Each filter becomes Qt's
 * "Name (*.a *.b)" text, and an empty path from a dialog becomes nothing, so cancelling answers no
 * path.
 */
#include "platform/qt_dialogs.hpp"

#include <QFileDialog>

namespace quarn {

namespace {

// Builds Qt's filter text; e.g. name "Projects" with extensions quarn and json gives "Projects
// (*.quarn *.json)".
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
                                           const QString& suggestedName, const QString& startFolder) {
  QFileDialog dialog(parent_, title, startFolder, filterText(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets the filter's, before the dialog asks
  // whether to replace an existing file of that name.
  if (!filter.extensions.isEmpty()) dialog.setDefaultSuffix(filter.extensions.first());
  dialog.selectFile(suggestedName);
  // A rejected dialog, or one accepted with no selection, answers nothing, so first() is read only
  // after this check.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return chosen(dialog.selectedFiles().first());
}

std::optional<QString> QtDialogs::openFile(const QString& title, const FileFilter& filter, const QString& startFolder) {
  return chosen(QFileDialog::getOpenFileName(parent_, title, startFolder, filterText(filter)));
}

}  // namespace quarn
