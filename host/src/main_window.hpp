#pragma once
// The one top-level window, "main". A close request goes to the page for confirmation
// unless an update is being installed.
#include "update_state.hpp"

#include <QMainWindow>

namespace quarn {

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(const UpdateState& updates, QWidget* parent = nullptr);

  void toggleFullScreen();

 Q_SIGNALS:
  // The user asked to close; the window stays open.
  void closeRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  const UpdateState& updates_;
};

}  // namespace quarn
