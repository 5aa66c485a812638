/*
 * Keeps Qt's own catalogues installed for the chosen language. use loads every catalogue before
 * touching the installed set, so a missing file leaves the current texts as they were. Only then
 * does it swap the new set in. The destructor removes them from the application again.
 */
#include "native_language.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace quarn {

namespace {

// The widgets' and dialogs' texts, and the web view's own menus.
const char* const catalogues[] = {"qtbase", "qtwebengine"};

}  // namespace

NativeLanguage::NativeLanguage(QString folder)
    : folder_(folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : std::move(folder)) {}

NativeLanguage::~NativeLanguage() { removeAll(); }

bool NativeLanguage::use(const QString& language) {
  if (language == QLatin1String("en")) {
    removeAll();
    return true;
  }
  if (language != QLatin1String("zh-CN")) return false;
  std::vector<std::unique_ptr<QTranslator>> loaded;
  for (const char* catalogue : catalogues) {
    auto translator = std::make_unique<QTranslator>();
    // One missing catalogue stops the switch; the translators loaded so far are freed along with
    // loaded.
    if (!translator->load(QLatin1String(catalogue) + QStringLiteral("_zh_CN"), folder_)) return false;
    loaded.push_back(std::move(translator));
  }
  removeAll();
  for (auto& translator : loaded) QCoreApplication::installTranslator(translator.get());
  installed_ = std::move(loaded);
  return true;
}

void NativeLanguage::removeAll() {
  for (auto& translator : installed_) QCoreApplication::removeTranslator(translator.get());
  installed_.clear();
}

}  // namespace quarn
