// Benchmark: the program killed while it saves. A child process saves a 40 MB project
// to its file and writes the same text as its draft, over and over, through the host's
// own file services; the parent kills it (SIGKILL) at a random moment and then reads
// both files back. Each must be one whole version that was written, never a mix or a
// cut; leftover temporary files are counted. Prints figures, asserts nothing.
//   kill_save_bench [TRIALS] [MEGABYTES]    (defaults 100 and 40)
#include "draft_file.hpp"
#include "file_grants.hpp"
#include "file_queue.hpp"
#include "project_files.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace quarn;

namespace {

class NoDialogs final : public Dialogs {
 public:
  std::optional<QString> saveFile(const QString&, const FileFilter&, const QString&, const QString&) override { return {}; }
  std::optional<QString> openFile(const QString&, const FileFilter&, const QString&) override { return {}; }
};

class BenchPlaces final : public Places {
 public:
  explicit BenchPlaces(QString folder) : folder_(std::move(folder)) {}
  std::optional<QString> programFolder() const override { return folder_; }
  std::optional<QString> environment(const char*) const override { return std::nullopt; }
  QString appDataFolder() const override { return folder_ + QStringLiteral("/data"); }
  QString documentsFolder() const override { return folder_; }

 private:
  QString folder_;
};

// Version n of the document: its number at both ends, so a mix of two versions or a
// cut shows, and the length of every version the same.
QByteArray version(int n, int megabytes) {
  const QByteArray mark = QByteArray::number(n).rightJustified(8, '0');
  const QByteArray unit = "{\"v\":[1.25,2.5,\"\xe5\xae\x9e\xe9\xaa\x8c\"],\"img\":\"iVBORw0KGgo" + mark + "\"},";
  QByteArray text = "{\"app\":\"Quarn\",\"version\":" + mark + ",\"project\":{\"name\":\"kill\",\"rows\":[";
  text += unit.repeated(qint64(megabytes) * 1024 * 1024 / unit.size());
  text += "{}]},\"end\":" + mark + "}";
  return text;
}

// Which version the bytes are; -1 when they are none of them whole.
int versionOf(const QByteArray& bytes, int megabytes) {
  const qsizetype at = bytes.indexOf("\"version\":");
  if (at < 0) return -1;
  bool ok = false;
  const int n = bytes.mid(at + 10, 8).toInt(&ok);
  if (!ok) return -1;
  return bytes == version(n, megabytes) ? n : -1;
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The child: saves and writes the draft, each as soon as the last one answered.
// `ready` gets one byte once the first save is under way.
[[noreturn]] void saveForever(const QString& folder, const QString& project, int megabytes, int firstVersion, int ready) {
  int argc = 1;
  char name[] = "kill_save_child";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  NoDialogs dialogs;
  BenchPlaces places(folder);
  FileQueue queue;
  SystemPathFacts facts;
  FileGrants grants(facts, QString(), [folder] { return folder; });
  ProjectFiles files(dialogs, places, queue, grants);
  DraftFile draft(places, queue);
  int next = firstVersion;
  std::function<void()> save = [&] {
    const QByteArray content = version(next++, megabytes);
    auto both = std::make_shared<int>(2);
    auto one = [&, both](const Answer&) {
      if (--*both == 0) save();
    };
    files.saveProjectTo(project, content, one);
    draft.write(content, one);
  };
  save();
  const char go = 1;
  if (write(ready, &go, 1) != 1) std::_Exit(1);
  app.exec();
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  // `make bench` passes every benchmark the same options; only numbers count here.
  std::vector<int> numbers;
  for (int i = 1; i < argc; ++i)
    if (std::atoi(argv[i]) > 0) numbers.push_back(std::atoi(argv[i]));
  const int trials = numbers.size() > 0 ? numbers[0] : 100;
  const int megabytes = numbers.size() > 1 ? numbers[1] : 40;
  QTemporaryDir dir;
  const QString folder = dir.path();
  const QString project = folder + QStringLiteral("/kill.quarn");
  // Where DraftFile keeps it for these places.
  const QString draft = QDir(BenchPlaces(folder).appDataFolder()).filePath(QStringLiteral("draft.json"));
  QDir().mkpath(folder + QStringLiteral("/data"));
  {
    QFile first(project);
    first.open(QIODevice::WriteOnly);
    first.write(version(0, megabytes));
  }
  std::mt19937 random(20261215);
  // One save of both files takes about this long here; kills land anywhere within two.
  QElapsedTimer clock;
  clock.start();
  {
    QFile probe(folder + QStringLiteral("/probe"));
    probe.open(QIODevice::WriteOnly);
    probe.write(version(0, megabytes));
    probe.flush();
    fsync(probe.handle());
  }
  QFile::remove(folder + QStringLiteral("/probe"));
  const int writeMs = std::max<int>(50, int(clock.elapsed()) * 2);
  std::uniform_int_distribution<int> when(0, 2 * writeMs);

  int projectWhole = 0, draftWhole = 0, draftMissing = 0, projectNewer = 0, leftovers = 0;
  for (int trial = 0; trial < trials; ++trial) {
    const int firstVersion = 1 + trial * 1000;
    int ready[2];
    if (pipe(ready) != 0) return 1;
    const pid_t child = fork();
    if (child == 0) saveForever(folder, project, megabytes, firstVersion, ready[1]);
    close(ready[1]);
    char go = 0;
    if (read(ready[0], &go, 1) != 1) std::fprintf(stderr, "the child did not start its save\n");
    close(ready[0]);
    usleep(useconds_t(when(random)) * 1000);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    const int p = versionOf(readAll(project), megabytes);
    if (p >= 0) ++projectWhole;
    if (p >= firstVersion) ++projectNewer;
    if (!QFile::exists(draft)) {
      ++draftMissing;
    } else if (versionOf(readAll(draft), megabytes) >= 0) {
      ++draftWhole;
    }
    // Temporary files a killed write leaves beside its target; removed for the next trial.
    for (const QString& base : {folder, QFileInfo(draft).absolutePath()}) {
      for (const QString& name : QDir(base).entryList(QDir::Files | QDir::Hidden)) {
        const QString full = base + QLatin1Char('/') + name;
        if (full == project || full == draft) continue;
        ++leftovers;
        QFile::remove(full);
      }
    }
  }
  std::printf("kill during save: %d trials, %d MB project and draft, kills 0-%d ms after the saves began\n", trials,
              megabytes, 2 * writeMs);
  std::printf("  project file whole: %d/%d (a newer version than the trial's start in %d)\n", projectWhole, trials,
              projectNewer);
  std::printf("  draft file whole:   %d/%d (not yet written in %d)\n", draftWhole, trials - draftMissing, draftMissing);
  std::printf("  temporary files left behind by killed writes: %d\n", leftovers);
  return 0;
}
