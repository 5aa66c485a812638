#pragma once
// The page-to-host command table: checks each call's arguments and runs the command.
// Independent of the web view, so it can be driven directly.
#include "answer.hpp"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>

namespace quarn {

class DraftFile;
class ExportFiles;
class FileGrants;
class InterfaceLanguage;
class MenuBar;
class ProjectFiles;
class Shell;
class UpdateService;

struct CommandServices {
  ProjectFiles& projects;
  DraftFile& draft;
  ExportFiles& exports;
  MenuBar& menu;
  Shell& shell;
  UpdateService& updates;
  InterfaceLanguage& language;
  FileGrants& grants;
};

class CommandBridge : public QObject {
  Q_OBJECT
 public:
  explicit CommandBridge(CommandServices services, QObject* parent = nullptr);

  // Runs one command; the answer arrives through answered(), possibly later (file work
  // runs off the GUI thread).
  // args is the record of named arguments (null or undefined count as an empty record).
  void dispatch(const QString& id, const QString& command, const QJsonValue& args);

  static bool isOpenableExternalUrl(const QString& url);

  // What a long text given as bytes becomes in the answer sent on; without a sink,
  // the text itself.
  using TextSink = std::function<QJsonValue(QByteArray)>;
  void setTextSink(TextSink sink) { textSink_ = std::move(sink); }

 Q_SIGNALS:
  // value is the result when ok, and the rejection text otherwise.
  void answered(const QString& id, bool ok, const QJsonValue& value);
  void quitRequested();

 private:
  struct Command;
  static const Command* find(const QString& name);
  void answer(const QString& id, const Answer& answer);

  void saveProject(const QJsonObject& args, Reply reply);
  void saveProjectTo(const QJsonObject& args, Reply reply);
  void saveProjectDefault(const QJsonObject& args, Reply reply);
  void openProjectFile(const QJsonObject& args, Reply reply);
  void readProjectFile(const QJsonObject& args, Reply reply);
  void deleteProjectFile(const QJsonObject& args, Reply reply);
  void projectFileExists(const QJsonObject& args, Reply reply);
  void writeDraft(const QJsonObject& args, Reply reply);
  void readDraft(const QJsonObject& args, Reply reply);
  void setRecentProjects(const QJsonObject& args, Reply reply);
  void setLanguage(const QJsonObject& args, Reply reply);
  void savePng(const QJsonObject& args, Reply reply);
  void saveSvg(const QJsonObject& args, Reply reply);
  void savePdf(const QJsonObject& args, Reply reply);
  void saveTiff(const QJsonObject& args, Reply reply);
  void savePdfVector(const QJsonObject& args, Reply reply);
  void saveCsv(const QJsonObject& args, Reply reply);
  void saveText(const QJsonObject& args, Reply reply);
  void openExternal(const QJsonObject& args, Reply reply);

  CommandServices services_;
  TextSink textSink_;
};

}  // namespace quarn
