#pragma once
// The desktop draft: the page's autosaved project as a file in the per-user data
// folder, where a project with gel photographs fits (browser storage is far smaller).
#include "answer.hpp"
#include "platform/places.hpp"

namespace quarn {

class FileQueue;

class DraftFile {
 public:
  DraftFile(const Places& places, FileQueue& queue) : places_(places), queue_(queue) {}

  // Replaces the draft atomically; answers true.
  void write(const QByteArray& content, Reply reply);
  // Answers {content, savedAt: milliseconds since 1970 of the last write}, or null when
  // there is no draft.
  void read(Reply reply);

  // Where the draft lives; empty when the system names no per-user data folder.
  QString path() const;

 private:
  const Places& places_;
  FileQueue& queue_;
};

}  // namespace quarn
