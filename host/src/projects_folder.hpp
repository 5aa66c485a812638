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

// Where projects saved without a dialog go: "Quarn 项目" in the user's documents folder;
// "projects" in the per-user data folder when the system names no documents folder.
// Empty when neither is known. Nothing is created.
QString projectsFolderPath(const Places& places);

// "projects" in the per-user data folder; empty when that is unknown.
QString fallbackFolder(const Places& places);

// The projects folder, created on first use with its missing parents. When it cannot be
// created or written, the per-user fallback. Never a relative folder. Chosen anew at
// every call.
FolderChoice chooseProjectsFolder(const Places& places);

// The file name for a project's name as typed: characters that file systems refuse and
// control characters become "_", outer white space and trailing dots go, and ".quarn"
// is appended.
QString projectFileName(const QString& name);

}  // namespace quarn
