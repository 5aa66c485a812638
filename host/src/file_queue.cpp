#include "file_queue.hpp"

#include <QCoreApplication>
#include <QFileInfo>

namespace quarn {

namespace {

// One key per file however the page spells its path.
QString fileKey(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
#ifdef Q_OS_WIN
  return absolute.toCaseFolded();
#else
  return absolute;
#endif
}

}  // namespace

FileQueue::FileQueue(QObject* parent) : QObject(parent) { pool_.setMaxThreadCount(2); }

FileQueue::~FileQueue() { pool_.waitForDone(); }

void FileQueue::run(const QString& path, Work work, Done done) {
  const QString key = fileKey(path);
  std::deque<Job>& queue = queues_[key];
  queue.push_back({std::move(work), std::move(done)});
  if (queue.size() == 1) start(key);
}

void FileQueue::start(const QString& key) {
  pool_.start([this, key, work = queues_[key].front().work] {
    const Answer answer = work();
    // Delivered as an event to this object: dropped if the queue is gone by then.
    QMetaObject::invokeMethod(this, [this, key, answer] { finish(key, answer); }, Qt::QueuedConnection);
  });
}

void FileQueue::finish(const QString& key, const Answer& answer) {
  std::deque<Job>& queue = queues_[key];
  const Done done = std::move(queue.front().done);
  queue.pop_front();
  if (queue.empty())
    queues_.remove(key);
  else
    start(key);
  if (done) done(answer);
}

void FileQueue::finishAll() {
  while (!queues_.isEmpty()) {
    pool_.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  }
}

}  // namespace quarn
