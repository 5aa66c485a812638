/*
 * Drives a command-line render: renderPreflight checks paths before any window exists, pageStarted
 * runs renderStatement behind a check that quarnRender exists, and poll then asks
 * quarnRenderStatus until it reports done or stops making progress. Whichever of finish or fail
 * comes first sets done_ and emits finished; every callback checks done_ and its QPointer, so
 * nothing runs after that or after the object is gone.
 */
#include "project_render.hpp"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTimer>
#include <QWebEnginePage>

#include <cstdio>

namespace quarn {

namespace {

// A large project takes a while, but a page that shows no progress for this long has
// stopped: the render ends instead of hanging a pipeline.
constexpr qint64 stallLimitMs = 120000;
// With the 120000 ms limit, polling every 50 ms allows about 2400 unchanged answers before a
// stall.
constexpr int pollEveryMs = 50;

void printLine(FILE* stream, const QString& text) {
  // Converted to the local 8-bit encoding and flushed at once, so lines reach a terminal or pipe
  // in order even if the process exits soon after.
  std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
  std::fflush(stream);
}

}  // namespace

std::optional<QString> renderPreflight(const RenderRequest& request) {
  const QFileInfo project(request.projectFile);
  if (!project.exists()) return QStringLiteral("no such file: %1").arg(request.projectFile);
  if (!project.isFile()) return QStringLiteral("not a project file: %1").arg(request.projectFile);
  if (!project.isReadable()) return QStringLiteral("cannot read %1: permission denied").arg(request.projectFile);

  const QFileInfo folder(request.outputFolder);
  if (!folder.exists()) return QStringLiteral("output folder does not exist: %1").arg(request.outputFolder);
  if (!folder.isDir()) return QStringLiteral("output is not a folder: %1").arg(request.outputFolder);
  // Permission bits do not tell everything (read-only mounts, root): try a file.
  QTemporaryFile probe(QDir(request.outputFolder).filePath(QStringLiteral(".quarn-render-XXXXXX")));
  // The probe file is removed when probe goes out of scope.
  if (!probe.open()) return QStringLiteral("cannot write into %1: %2").arg(request.outputFolder, probe.errorString());
  return std::nullopt;
}

QString renderStatement(const RenderRequest& request) {
  QJsonObject options{{QStringLiteral("path"), request.projectFile},
                      {QStringLiteral("formats"), QJsonArray::fromStringList(request.formats)}};
  // dpi goes in only when given; e.g. formats svg and png with dpi 300 give
  // quarnRender({"dpi":300,"formats":["svg","png"],"path":"…"}), keys in QJsonObject's sorted
  // order.
  if (request.dpi) options.insert(QStringLiteral("dpi"), *request.dpi);
  return QStringLiteral("quarnRender(") + QString::fromUtf8(QJsonDocument(options).toJson(QJsonDocument::Compact)) +
         QStringLiteral(")");
}

ProjectRender::ProjectRender(QWebEnginePage& page, RenderRequest request, QObject* parent)
    : QObject(parent), page_(&page), request_(std::move(request)) {}

void ProjectRender::pageStarted(bool ok) {
  if (!page_ || done_) return;
  if (!ok) return fail(QStringLiteral("the workbench page did not load"));
  // The && makes the statement answer false instead of throwing when the page has no quarnRender;
  // otherwise the result is whatever quarnRender returns, read as a boolean.
  page_->runJavaScript(QStringLiteral("typeof quarnRender === 'function' && ") + renderStatement(request_),
                       [this, self = QPointer<ProjectRender>(this)](const QVariant& started) {
                         if (!self || done_) return;
                         if (!started.toBool()) return fail(QStringLiteral("the workbench page cannot render"));
                         // The stall clock starts once the run has begun, not when the page
                         // loaded.
                         lastProgressAt_ = QDateTime::currentMSecsSinceEpoch();
                         poll();
                       });
}

void ProjectRender::poll() {
  if (!page_ || done_) return;
  page_->runJavaScript(QStringLiteral("quarnRenderStatus()"), [this, self = QPointer<ProjectRender>(this)](
                                                                   const QVariant& answer) {
    if (!self || done_) return;
    const QVariantMap status = answer.toMap();
    if (status.value(QStringLiteral("done")).toBool()) return finish(status);
    // Progress counts written files plus failures, so a failed item still counts as a step; e.g. 3
    // files and 1 failure give 4.
    const int progress = status.value(QStringLiteral("files")).toInt() +
                         status.value(QStringLiteral("failures")).toList().size();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (progress != lastProgress_) {
      lastProgress_ = progress;
      lastProgressAt_ = now;
    } else if (now - lastProgressAt_ > stallLimitMs) {
      return fail(QStringLiteral("the render stopped making progress"));
    }
    // The next poll is queued only after this answer arrives, so queries never overlap; the timer
    // is tied to this object and ends with it.
    QTimer::singleShot(pollEveryMs, this, [this] { poll(); });
  });
}

void ProjectRender::finish(const QVariantMap& status) {
  done_ = true;
  const QVariantList failures = status.value(QStringLiteral("failures")).toList();
  for (const QVariant& failure : failures) printLine(stderr, QStringLiteral("quarn render: ") + failure.toString());
  const int files = status.value(QStringLiteral("files")).toInt();
  printLine(stdout, QStringLiteral("%1 file(s) written to %2").arg(files).arg(QDir::toNativeSeparators(request_.outputFolder)));
  // The exit code is 1 whenever any item failed, even when some files were written.
  Q_EMIT finished(failures.isEmpty() ? 0 : 1);
}

void ProjectRender::fail(const QString& reason) {
  done_ = true;
  printLine(stderr, QStringLiteral("quarn render: ") + reason);
  Q_EMIT finished(1);
}

}  // namespace quarn
