#pragma once
// Moves project document texts between the page and the disk. The texts are opaque:
// the host never looks inside a project. Reads and writes run on the file queue, so
// each command answers through its reply once the disk work is done.
#include "answer.hpp"
#include "file_grants.hpp"
#include "platform/dialogs.hpp"
#include "platform/places.hpp"

#include <optional>

namespace quarn {

class FileQueue;

class ProjectFiles {
 public:
  // Only the files grants allows are read, written or deleted. trash: deleted files go
  // to the system's trash where it has one.
  ProjectFiles(Dialogs& dialogs, const Places& places, FileQueue& queue, FileGrants& grants, bool trash = true)
      : dialogs_(dialogs), places_(places), queue_(queue), grants_(grants), trash_(trash) {}

  void saveProject(const QString& defaultName, const QByteArray& content, Reply reply);
  void saveProjectTo(const QString& path, const QByteArray& content, Reply reply);
  void saveProjectDefault(const QString& name, const QByteArray& content, Reply reply);
  void openProjectFile(Reply reply);
  void readProjectFile(const QString& path, Reply reply);
  void deleteProjectFile(const QString& path, Reply reply);
  void projectFileExists(const QString& path, Reply reply);

 private:
  void write(const QString& path, const QByteArray& content, Reply reply);
  void read(const QString& path, Reply reply);
  Reply remembered(const QString& path, Reply reply);

  Dialogs& dialogs_;
  const Places& places_;
  FileQueue& queue_;
  FileGrants& grants_;
  bool trash_;
};

// True when the path's extension is "quarn" in any mix of ASCII letter cases.
bool hasProjectExtension(const QString& path);

// Why the page may not read, write or ask about this path as a project file; nothing
// when it may. Refused: control characters (a NUL would cut the name short), names that
// do not end in ".quarn" or ".json", and anything at the path but a regular file.
std::optional<QString> refusedProjectPath(const QString& path);

// The path chosen in the save dialog, with ".quarn" appended unless it already ends in
// ".quarn" or ".json": the Open dialog shows only those, and saving back accepts only those.
QString withProjectSuffix(const QString& path);

}  // namespace quarn
