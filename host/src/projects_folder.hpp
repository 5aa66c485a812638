#pragma once
// The host's own projects folder and the file names it gives projects saved there.
#include "platform/places.hpp"

#include <QString>

namespace quarn {

struct FolderChoice {
  bool ok = false;
  QString folder;  // when ok
  QString error;   // the system's text otherwise
};

// "projects" beside the program when that folder can be created and written; otherwise
// the per-user fallback (LOCALAPPDATA\Vantri Quarn\projects on Windows, the application
// data folder elsewhere). Chosen anew at every call.
FolderChoice chooseProjectsFolder(const Places& places);

// The file name for a project's name as typed: characters that file systems refuse and
// control characters become "_", outer white space and trailing dots go, and ".quarn"
// is appended.
QString projectFileName(const QString& name);

}  // namespace quarn
