#pragma once
// Writes exported figures and result pages where the user chooses. Never rejects:
// cancel, a bad payload and a failed write all answer null. The write runs on the file
// queue; the reply comes when it is done.
#include "answer.hpp"
#include "platform/dialogs.hpp"

namespace quarn {

class FileQueue;

class ExportFiles {
 public:
  ExportFiles(Dialogs& dialogs, FileQueue& queue) : dialogs_(dialogs), queue_(queue) {}

  void savePng(const QString& defaultName, const QString& base64Data, Reply reply);
  void saveSvg(const QString& defaultName, const QString& content, Reply reply);
  void savePdf(const QString& defaultName, const QString& base64Data, Reply reply);
  // Tables and result pages as CSV, and result pages as plain text.
  void saveCsv(const QString& defaultName, const QString& content, Reply reply);
  void saveText(const QString& defaultName, const QString& content, Reply reply);

 private:
  void saveBase64(const QString& title, const FileFilter& filter, const QString& defaultName,
                  const QString& base64Data, Reply reply);
  void saveText(const QString& title, const FileFilter& filter, const QString& defaultName,
                const QString& content, Reply reply);
  Dialogs& dialogs_;
  FileQueue& queue_;
};

}  // namespace quarn
