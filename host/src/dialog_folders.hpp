#pragma once
// File dialogs that open in the folder last used for their kind of file: projects,
// figure exports, table and result exports, CSV imports, pictures. The folders are the
// host's own settings, kept in a small file in the per-user data folder, so they last
// from one session to the next. What kind a dialog is follows from its filter and
// whether it opens or saves.
#include "platform/dialogs.hpp"
#include "platform/places.hpp"

#include <QMap>
#include <QString>

#include <functional>

namespace quarn {

// "project", "figure", "export" (tables and results), "import" (CSV and TSV), "image"
// or "other".
QString dialogKind(bool saving, const FileFilter& filter);

class DialogFolders final : public Dialogs {
 public:
  // settingsFile keeps the folders between sessions (empty: memory only); defaultFolder
  // answers where a kind starts before anything was chosen (asked each time, since the
  // projects folder may appear meanwhile).
  DialogFolders(Dialogs& dialogs, QString settingsFile, std::function<QString(const QString& kind)> defaultFolder);

  std::optional<QString> saveFile(const QString& title, const FileFilter& filter, const QString& suggestedName,
                                  const QString& startFolder = QString()) override;
  std::optional<QString> openFile(const QString& title, const FileFilter& filter, const QString& startFolder = QString()) override;

  // The folder a dialog of that kind starts in: the last one used while it still
  // exists, else the default.
  QString startFolder(const QString& kind) const;

 private:
  void used(const QString& kind, const QString& chosenFile);

  Dialogs& dialogs_;
  QString settingsFile_;
  std::function<QString(const QString&)> defaultFolder_;
  QMap<QString, QString> folders_;
};

// The defaults of the desktop: projects start in the projects folder once it exists,
// everything else in the documents folder.
QString defaultDialogFolder(const Places& places, const QString& kind);

// Where the desktop keeps the folders: beside the draft, in the per-user data folder.
QString dialogFoldersFile(const Places& places);

}  // namespace quarn
