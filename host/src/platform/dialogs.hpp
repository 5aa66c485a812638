#pragma once
// Native file dialogs. Each answers the chosen path, or nothing when the user cancels.
// startFolder: where the dialog opens; empty leaves it to the dialog.
#include <QString>
#include <QStringList>

#include <optional>

namespace quarn {

struct FileFilter {
  QString name;
  QStringList extensions;  // without dots: "quarn", "json"
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual std::optional<QString> saveFile(const QString& title, const FileFilter& filter,
                                          const QString& suggestedName, const QString& startFolder = QString()) = 0;
  virtual std::optional<QString> openFile(const QString& title, const FileFilter& filter,
                                          const QString& startFolder = QString()) = 0;
};

}  // namespace quarn
