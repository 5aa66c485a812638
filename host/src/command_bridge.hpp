#pragma once
// The page-to-host command table: checks each call's arguments and runs the command.
// Independent of the web view, so it can be driven directly.
#include "answer.hpp"

#include <QByteArray>
#include <QHash>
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
  // bytes holds members that arrived as UTF-8 bytes beside the channel (long texts the
  // page uploaded); their member in args is an empty text.
  void dispatch(const QString& id, const QString& command, const QJsonValue& args,
                const QHash<QString, QByteArray>& bytes = {});

  // A command's checked arguments, with the members that arrived as bytes.
  struct Arguments {
    QJsonObject record;
    QHash<QString, QByteArray> bytes;
    QString text(const char* name) const;
    QByteArray utf8(const char* name) const;  // a long text stays in the bytes it came in
    QStringList textList(const char* name) const;
  };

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

  void saveProject(const Arguments& args, Reply reply);
  void saveProjectTo(const Arguments& args, Reply reply);
  void saveProjectDefault(const Arguments& args, Reply reply);
  void openProjectFile(const Arguments& args, Reply reply);
  void readProjectFile(const Arguments& args, Reply reply);
  void deleteProjectFile(const Arguments& args, Reply reply);
  void projectFileExists(const Arguments& args, Reply reply);
  void writeDraft(const Arguments& args, Reply reply);
  void readDraft(const Arguments& args, Reply reply);
  void setRecentProjects(const Arguments& args, Reply reply);
  void setLanguage(const Arguments& args, Reply reply);
  void savePng(const Arguments& args, Reply reply);
  void saveSvg(const Arguments& args, Reply reply);
  void savePdf(const Arguments& args, Reply reply);
  void saveTiff(const Arguments& args, Reply reply);
  void savePdfVector(const Arguments& args, Reply reply);
  void saveCsv(const Arguments& args, Reply reply);
  void saveText(const Arguments& args, Reply reply);
  void openExternal(const Arguments& args, Reply reply);

  CommandServices services_;
  TextSink textSink_;
};

}  // namespace quarn
