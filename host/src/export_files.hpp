#pragma once
// Writes exported figures, result pages and tables where the user chooses. Cancel and a
// payload that does not decode answer null; a failed write rejects with its reason, so
// the page can say why. The write runs on the file queue; the reply comes when it is done.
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
  // The text's UTF-8 bytes as they are (the page puts the byte-order mark in front).
  void saveCsv(const QString& defaultName, const QString& content, Reply reply);
  void saveText(const QString& defaultName, const QString& content, Reply reply);

 private:
  void saveBase64(const QString& title, const FileFilter& filter, const QString& defaultName,
                  const QString& base64Data, Reply reply);
  void saveText(const QString& title, const FileFilter& filter, const QString& defaultName, const QString& content,
                Reply reply);
  Dialogs& dialogs_;
  FileQueue& queue_;
};

}  // namespace quarn
