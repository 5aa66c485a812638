#pragma once
// Writes exported figures, result pages and tables where the user chooses. Cancel and a
// payload that does not decode answer null; a failed write rejects with its reason, so
// the page can say why. The write runs on the file queue; the reply comes when it is done.
#include "answer.hpp"
#include "platform/dialogs.hpp"
#include "platform/figure_printer.hpp"

namespace quarn {

class FileQueue;

class ExportFiles {
 public:
  ExportFiles(Dialogs& dialogs, FileQueue& queue, FigurePrinter& printer)
      : dialogs_(dialogs), queue_(queue), printer_(printer) {}

  void savePng(const QString& defaultName, const QString& base64Data, Reply reply);
  void saveSvg(const QString& defaultName, const QString& content, Reply reply);
  void savePdf(const QString& defaultName, const QString& base64Data, Reply reply);
  void saveTiff(const QString& defaultName, const QString& base64Data, Reply reply);
  // The SVG printed as vector PDF on a page of widthMm × heightMm. A size that is no
  // page (under 5 mm or over 2 m a side) is rejected before any dialog.
  void savePdfVector(const QString& defaultName, const QString& svg, double widthMm, double heightMm, Reply reply);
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
  FigurePrinter& printer_;
};

}  // namespace quarn
