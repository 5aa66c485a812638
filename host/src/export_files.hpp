#pragma once
// Writes exported figures and result pages where the user chooses. Never rejects:
// cancel, a bad payload and a failed write all answer null.
#include "answer.hpp"
#include "platform/dialogs.hpp"

namespace quarn {

class ExportFiles {
 public:
  explicit ExportFiles(Dialogs& dialogs) : dialogs_(dialogs) {}

  Answer savePng(const QString& defaultName, const QString& base64Data);
  Answer saveSvg(const QString& defaultName, const QString& content);
  Answer savePdf(const QString& defaultName, const QString& base64Data);

 private:
  Answer saveBase64(const QString& title, const FileFilter& filter, const QString& defaultName,
                    const QString& base64Data);
  Dialogs& dialogs_;
};

}  // namespace quarn
