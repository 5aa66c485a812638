#pragma once
// The desktop's own facilities: native dialogs and message boxes over the window,
// the system shell and launcher, the real monitors and per-user folders.
#include "facilities.hpp"
#include "platform/qt_dialogs.hpp"
#include "platform/qt_message_box.hpp"
#include "platform/qt_monitors.hpp"
#include "platform/qt_shell.hpp"
#include "platform/system_launcher.hpp"
#include "platform/system_places.hpp"

namespace quarn {

struct SystemFacilities {
  QtDialogs dialogs;
  QtMessageBox messages;
  QtShell shell;
  SystemLauncher launcher;
  QtMonitors monitors;
  SystemPlaces places;

  Facilities facilities() {
    return {dialogs, messages, shell, launcher, monitors, places, [this](QWidget* window) {
              dialogs.setParentWindow(window);
              messages.setParentWindow(window);
            }};
  }
};

}  // namespace quarn
