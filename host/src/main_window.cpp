/*
 * Names and sizes the top-level window, and turns a close into closeRequested for the page, except
 * while updates_ says an install is running. The window then closes at once.
 */
#include "main_window.hpp"

#include "identity.hpp"
#include "window_size.hpp"

#include <QCloseEvent>

namespace quarn {

MainWindow::MainWindow(const UpdateState& updates, QWidget* parent) : QMainWindow(parent), updates_(updates) {
  setObjectName(QLatin1String(identity::windowLabel));
  setWindowTitle(identity::windowTitle());
  setMinimumSize(minimumWindowSize);
  resize(initialWindowSize);
}

void MainWindow::toggleFullScreen() {
  if (isFullScreen()) showNormal(); else showFullScreen();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (updates_.installing.load()) {
    event->accept();
    return;
  }
  event->ignore();
  Q_EMIT closeRequested();
}

}  // namespace quarn
