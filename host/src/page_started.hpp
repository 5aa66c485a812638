#pragma once
// Tells once when the workbench page has started: its first load finished, every engine
// is ready and a project is shown. ok is false when the first load failed.
#include <functional>

class QWebEnginePage;

namespace quarn {

void whenPageStarted(QWebEnginePage& page, std::function<void(bool ok)> started);

}  // namespace quarn
