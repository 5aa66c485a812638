#pragma once
// The page-to-host command table: checks each call's arguments and runs the command.
// Independent of the web view, so it can be driven directly.
#include "answer.hpp"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

namespace quarn {

class ExportFiles;
class MenuBar;
class ProjectFiles;
class Shell;
class UpdateService;

struct CommandServices {
  ProjectFiles& projects;
  ExportFiles& exports;
  MenuBar& menu;
  Shell& shell;
  UpdateService& updates;
};

class CommandBridge : public QObject {
  Q_OBJECT
 public:
  explicit CommandBridge(CommandServices services, QObject* parent = nullptr);

  // Runs one command; the answer arrives through answered(), possibly later.
  // args is the record of named arguments (null or undefined count as an empty record).
  void dispatch(const QString& id, const QString& command, const QJsonValue& args);

  static bool isOpenableExternalUrl(const QString& url);

 Q_SIGNALS:
  // value is the result when ok, and the rejection text otherwise.
  void answered(const QString& id, bool ok, const QJsonValue& value);
  void quitRequested();

 private:
  struct Command;
  static const Command* find(const QString& name);
  void answer(const QString& id, const Answer& answer);

  Answer saveProject(const QJsonObject& args);
  Answer saveProjectTo(const QJsonObject& args);
  Answer saveProjectDefault(const QJsonObject& args);
  Answer openProjectFile(const QJsonObject& args);
  Answer readProjectFile(const QJsonObject& args);
  Answer deleteProjectFile(const QJsonObject& args);
  Answer setRecentProjects(const QJsonObject& args);
  Answer savePng(const QJsonObject& args);
  Answer saveSvg(const QJsonObject& args);
  Answer savePdf(const QJsonObject& args);
  Answer openExternal(const QJsonObject& args);

  CommandServices services_;
};

}  // namespace quarn
