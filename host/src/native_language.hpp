#pragma once
// Qt's own texts (the file dialogs, message box buttons, the web view's context menu)
// in the interface's language. Chinese by default; use() switches at run time, so the
// interface language preference can drive it.
#include <QString>
#include <QTranslator>

#include <memory>
#include <vector>

namespace quarn {

class NativeLanguage {
 public:
  // folder holds Qt's catalogues (qtbase_zh_CN.qm, …); Qt's own translations folder by default.
  explicit NativeLanguage(QString folder = QString());
  ~NativeLanguage();

  // "zh-CN" or "en" (Qt's built-in texts). Answers false, and leaves the texts as they
  // were, for another language or when a catalogue is missing.
  bool use(const QString& language);

 private:
  void removeAll();
  QString folder_;
  std::vector<std::unique_ptr<QTranslator>> installed_;
};

}  // namespace quarn
