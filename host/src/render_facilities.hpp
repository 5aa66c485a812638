#pragma once
// The facilities of a command-line render: no dialog, no message box, no browser, no
// installer. Every save goes into the output folder under the name the page proposes;
// the user's own folders are never touched (drafts go to a temporary folder).
#include "facilities.hpp"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quarn {

// Answers a save with <folder>/<proposed name>, made unique within this run ("name (2).svg"),
// so that two figures of the same name both arrive. Opens nothing.
class OutputFolderDialogs final : public Dialogs {
 public:
  explicit OutputFolderDialogs(QString folder) : folder_(std::move(folder)) {}

  std::optional<QString> saveFile(const QString& title, const FileFilter& filter,
                                  const QString& suggestedName) override;
  std::optional<QString> openFile(const QString&, const FileFilter&) override { return std::nullopt; }

 private:
  QString folder_;
  QSet<QString> given_;  // lower-cased: folders may ignore case
};

// Alerts and confirmations of a render are written to standard error; confirmations answer no.
class ConsoleMessageBox final : public MessageBox {
 public:
  void inform(const QString& title, const QString& text) override;
  bool confirm(const QString& title, const QString& text) override;
};

class RefusingShell final : public Shell {
 public:
  std::optional<QString> openUrl(const QString&) override { return QStringLiteral("a render opens no links"); }
};

class RefusingLauncher final : public Launcher {
 public:
  std::optional<QString> launch(const InstallerLaunch&, const QString&) override {
    return QStringLiteral("a render installs nothing");
  }
};

class NoMonitors final : public Monitors {
 public:
  std::optional<Monitor> monitorOf(const QWidget&) const override { return std::nullopt; }
};

// Per-user data (the page's draft) in a folder of its own that is removed afterwards.
class TemporaryPlaces final : public Places {
 public:
  std::optional<QString> programFolder() const override { return std::nullopt; }
  std::optional<QString> environment(const char*) const override { return std::nullopt; }
  QString appDataFolder() const override { return folder_.isValid() ? folder_.path() : QString(); }
  // A render saves no project, so it never makes the user's projects folder.
  QString documentsFolder() const override { return appDataFolder(); }

 private:
  QTemporaryDir folder_;
};

struct RenderFacilities {
  explicit RenderFacilities(const QString& outputFolder) : dialogs(outputFolder) {}

  OutputFolderDialogs dialogs;
  ConsoleMessageBox messages;
  RefusingShell shell;
  RefusingLauncher launcher;
  NoMonitors monitors;
  TemporaryPlaces places;

  Facilities facilities() { return {dialogs, messages, shell, launcher, monitors, places}; }
};

}  // namespace quarn
