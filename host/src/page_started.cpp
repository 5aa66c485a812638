/*
 * Waits for the page's first load, then runs a check every 5 ms until the page's state holds a
 * project. It calls the callback at most once. The callback sits in a shared pointer captured by
 * each step, so it outlives this function. QPointer ends the chain quietly if the page is
 * destroyed.
 */
#include "page_started.hpp"

#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>

#include <memory>

namespace quarn {

namespace {

using Started = std::shared_ptr<std::function<void(bool)>>;

// Asks every few milliseconds, so that the start-up benchmark reads a close time.
void pollUntilStarted(QPointer<QWebEnginePage> page, Started started) {
  if (!page) return;
  page->runJavaScript(QStringLiteral("typeof state === 'object' && !!state && !!state.project"),
                      [page, started](const QVariant& shown) {
                        if (!page) return;
                        if (shown.toBool()) return (*started)(true);
                        QTimer::singleShot(5, page.data(), [page, started] { pollUntilStarted(page, started); });
                      });
}

}  // namespace

void whenPageStarted(QWebEnginePage& page, std::function<void(bool ok)> started) {
  auto once = std::make_shared<std::function<void(bool)>>(std::move(started));
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(&page, &QWebEnginePage::loadFinished, &page,
                                 [page = QPointer<QWebEnginePage>(&page), once, connection](bool ok) {
                                   // Disconnecting first means later loads, such as a reload,
                                   // never start the check again.
                                   QObject::disconnect(*connection);
                                   if (ok) pollUntilStarted(page, once);
                                   else (*once)(false);
                                 });
}

}  // namespace quarn
