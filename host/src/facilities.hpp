#pragma once
// The platform facilities the host works through, as one set: the desktop's own
// (SystemFacilities) or the quiet stand-ins of a command-line render.
#include "platform/dialogs.hpp"
#include "platform/launcher.hpp"
#include "platform/message_box.hpp"
#include "platform/monitors.hpp"
#include "platform/places.hpp"
#include "platform/shell.hpp"

#include <functional>

class QWidget;

namespace quarn {

struct Facilities {
  Dialogs& dialogs;
  MessageBox& messages;
  Shell& shell;
  Launcher& launcher;
  Monitors& monitors;
  Places& places;
  // Dialogs and message boxes open over this window once it exists.
  std::function<void(QWidget*)> attachWindow = [](QWidget*) {};
};

}  // namespace quarn
