/*
 * Test doubles for the platform interfaces. Each override stores its arguments in public members
 * and answers from public fields that a test sets beforehand, so a test scripts results and
 * inspects the calls afterwards. FakeDialogs is the only one that answers from a queue; the others
 * give their fixed field, or for FakePlaces the value stored under a name, on every call.
 */
#pragma once
// Fake platform facilities: scripted answers, recorded calls.
#include "platform/dialogs.hpp"
#include "platform/figure_printer.hpp"
#include "platform/launcher.hpp"
#include "platform/message_box.hpp"
#include "platform/monitors.hpp"
#include "platform/places.hpp"
#include "platform/shell.hpp"

#include <QMap>
#include <QStringList>

#include <deque>
#include <vector>

namespace quarn::testing {

// One recorded dialog. openFile records an empty suggestedName.
struct DialogCall {
  QString kind;  // "save" or "open"
  QString title;
  FileFilter filter;
  QString suggestedName;
};

// Answers every print at once with `answer` (empty: the print failed), recording it.
class FakePrinter final : public FigurePrinter {
 public:
  // done runs before print returns, so the caller's continuation executes inside the print call,
  // with whatever answer holds at that moment.
  void print(const QString& svg, const QSizeF& sizeMm, Done done) override {
    printed.push_back({svg, sizeMm});
    done(answer);
  }
  // The default is non-empty, so prints succeed unless a test clears it.
  QByteArray answer = QByteArrayLiteral("%PDF-1.7 vector");
  std::vector<std::pair<QString, QSizeF>> printed;
};

class FakeDialogs final : public Dialogs {
 public:
  // The next dialog answers this path; nothing means the user cancels.
  void willAnswer(std::optional<QString> path) { answers.push_back(std::move(path)); }

  // The call is recorded before the answer is taken, so a cancelled dialog still appears in calls.
  std::optional<QString> saveFile(const QString& title, const FileFilter& filter,
                                  const QString& suggestedName) override {
    calls.push_back({QStringLiteral("save"), title, filter, suggestedName});
    return next();
  }
  std::optional<QString> openFile(const QString& title, const FileFilter& filter) override {
    calls.push_back({QStringLiteral("open"), title, filter, {}});
    return next();
  }

  std::deque<std::optional<QString>> answers;
  std::vector<DialogCall> calls;

 private:
  // Answers are consumed in the order they were queued. Once the queue is empty, every further
  // dialog counts as cancelled.
  std::optional<QString> next() {
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class FakeMessageBox final : public MessageBox {
 public:
  void inform(const QString& title, const QString& text) override { shown.push_back({title, text}); }
  // confirm records its prompt in the same list as inform, so shown holds both kinds of message in
  // call order.
  bool confirm(const QString& title, const QString& text) override {
    shown.push_back({title, text});
    return confirmAnswer;
  }
  std::vector<std::pair<QString, QString>> shown;
  bool confirmAnswer = true;
};

class FakeShell final : public Shell {
 public:
  // The URL is recorded even when failure is set. Leaving failure empty makes the call succeed.
  std::optional<QString> openUrl(const QString& url) override {
    opened << url;
    return failure;
  }
  QStringList opened;
  std::optional<QString> failure;  // set to make the shell refuse
};

class FakeLauncher final : public Launcher {
 public:
  std::optional<QString> launch(const InstallerLaunch& launch, const QString& tempFolder) override {
    launches.push_back(launch);
    folders << tempFolder;
    return failure;
  }
  std::vector<InstallerLaunch> launches;
  QStringList folders;
  std::optional<QString> failure;  // set to make the launch fail
};

class FakeMonitors final : public Monitors {
 public:
  // monitor starts empty, so no widget has a monitor until a test sets one.
  std::optional<Monitor> monitorOf(const QWidget&) const override { return monitor; }
  std::optional<Monitor> monitor;
};

class FakePlaces final : public Places {
 public:
  std::optional<QString> programFolder() const override { return program; }
  // A name missing from env yields nothing, which is different from a name mapped to an empty
  // string.
  std::optional<QString> environment(const char* name) const override {
    const auto found = env.find(QString::fromLatin1(name));
    if (found == env.end()) return std::nullopt;
    return *found;
  }
  QString appDataFolder() const override { return appData; }
  QString documentsFolder() const override { return documents; }

  std::optional<QString> program;
  QMap<QString, QString> env;
  QString appData;
  QString documents;
};

}  // namespace quarn::testing
