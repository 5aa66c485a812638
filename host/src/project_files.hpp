#pragma once
// Moves project document texts between the page and the disk. The texts are opaque:
// the host never looks inside a project.
#include "answer.hpp"
#include "platform/dialogs.hpp"
#include "platform/places.hpp"

namespace quarn {

class ProjectFiles {
 public:
  ProjectFiles(Dialogs& dialogs, const Places& places) : dialogs_(dialogs), places_(places) {}

  Answer saveProject(const QString& defaultName, const QString& content);
  Answer saveProjectTo(const QString& path, const QString& content);
  Answer saveProjectDefault(const QString& name, const QString& content);
  Answer openProjectFile();
  Answer readProjectFile(const QString& path);
  Answer deleteProjectFile(const QString& path);

 private:
  Dialogs& dialogs_;
  const Places& places_;
};

// True when the path's extension is "quarn" in any mix of ASCII letter cases.
bool hasProjectExtension(const QString& path);

}  // namespace quarn
