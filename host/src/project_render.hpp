#pragma once
// A command-line render in the started workbench page: the page re-renders the project
// file through its own exports (see quarnRender in the page), this follows its progress
// and ends with the exit status: 0 when every item was written, 1 otherwise, with one
// line per failed item on standard error.
#include "command_line.hpp"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <optional>

class QWebEnginePage;

namespace quarn {

// What stops a render before any window exists: the project file not a readable file,
// the output folder missing or not writable.
std::optional<QString> renderPreflight(const RenderRequest& request);

// The statement that starts the run in the page.
QString renderStatement(const RenderRequest& request);

class ProjectRender : public QObject {
  Q_OBJECT
 public:
  ProjectRender(QWebEnginePage& page, RenderRequest request, QObject* parent = nullptr);

  // Call when the page has started (ok false: it failed to load).
  void pageStarted(bool ok);

 Q_SIGNALS:
  void finished(int exitCode);

 private:
  void poll();
  void finish(const QVariantMap& status);
  void fail(const QString& reason);

  QPointer<QWebEnginePage> page_;
  RenderRequest request_;
  qint64 lastProgressAt_ = 0;
  int lastProgress_ = -1;
  bool done_ = false;
};

}  // namespace quarn
