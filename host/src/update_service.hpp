#pragma once
// Keeps the program current: the start-up and manual checks and the installer download.
#include "update_state.hpp"

#include <QJsonObject>
#include <QObject>

#include <functional>

namespace quarn {

class PageCalls;

class UpdateService : public QObject {
  Q_OBJECT
 public:
  UpdateService(UpdateState& state, PageCalls& page, QObject* parent = nullptr)
      : QObject(parent), state_(state), page_(page) {}

  // The automatic check, four seconds after start-up.
  void scheduleStartupCheck();
  void check(bool manual);
  // Answers {ok: true} or {ok: false, error}; done runs on the GUI thread.
  void install(const std::function<void(const QJsonObject& answer)>& done);

 private:
  UpdateState& state_;
  PageCalls& page_;
};

}  // namespace quarn
