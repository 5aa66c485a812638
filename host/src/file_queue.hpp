#pragma once
// Runs the file services' reads and writes off the GUI thread, so a large project
// never freezes the window. Work on one file runs one piece at a time, in the order it
// was asked for; each result is delivered on the GUI thread.
#include "answer.hpp"

#include <QHash>
#include <QObject>
#include <QThreadPool>

#include <deque>
#include <functional>

namespace quarn {

class FileQueue : public QObject {
  Q_OBJECT
 public:
  using Work = std::function<Answer()>;       // runs on a worker thread
  using Done = std::function<void(const Answer&)>;  // runs on this object's thread

  explicit FileQueue(QObject* parent = nullptr);
  ~FileQueue() override;

  // Queues work on the file at path (the key that serialises it).
  void run(const QString& path, Work work, Done done);

  // Blocks until everything queued, and everything it queued in turn, has run and
  // delivered its result: the process may end after this.
  void finishAll();

 private:
  struct Job {
    Work work;
    Done done;
  };
  void start(const QString& key);
  void finish(const QString& key, const Answer& answer);

  QThreadPool pool_;
  QHash<QString, std::deque<Job>> queues_;  // the front job of each queue is running
};

}  // namespace quarn
