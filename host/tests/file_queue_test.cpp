// The file queue: work runs off the GUI thread, one piece at a time per file and in the
// order asked, other files alongside; results come back on the GUI thread.
#include "file_queue.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace quarn {
namespace {

// Runs the event loop until check() holds or five seconds have passed.
template <class Check>
bool spinUntil(Check check) {
  QElapsedTimer clock;
  clock.start();
  while (!check() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return check();
}

TEST(FileQueue, WorksOffTheGuiThreadWhileTheLoopRuns) {
  FileQueue queue;
  QSemaphore released;
  // The work waits for a timer of the GUI thread: it can only finish if the loop runs
  // while it works.
  QTimer::singleShot(20, [&] { released.release(); });
  QThread* workThread = nullptr;
  std::optional<Answer> result;
  QThread* doneThread = nullptr;
  queue.run(QStringLiteral("/tmp/a.quarn"), [&] {
    workThread = QThread::currentThread();
    if (!released.tryAcquire(1, 5000)) return Answer::reject(QStringLiteral("the loop stood still"));
    return Answer::resolve(QStringLiteral("written"));
  }, [&](const Answer& answer) {
    result = answer;
    doneThread = QThread::currentThread();
  });
  ASSERT_TRUE(spinUntil([&] { return result.has_value(); }));
  EXPECT_TRUE(result->ok) << result->error.toStdString();
  EXPECT_EQ(result->value.toString(), QStringLiteral("written"));
  EXPECT_NE(workThread, QThread::currentThread());
  EXPECT_EQ(doneThread, QThread::currentThread());
}

TEST(FileQueue, OneFileOnePieceAtATimeInOrder) {
  FileQueue queue;
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false};
  std::vector<int> started, delivered;
  QMutex startedLock;
  // Spelled differently, the same file.
  const QStringList spellings = {QStringLiteral("/tmp/q/same.quarn"), QStringLiteral("/tmp/q/./same.quarn"),
                                 QStringLiteral("/tmp/q/x/../same.quarn")};
  for (int i = 0; i < 12; ++i) {
    queue.run(spellings[i % 3], [&, i] {
      if (running.fetch_add(1) != 0) overlapped = true;
      {
        QMutexLocker lock(&startedLock);
        started.push_back(i);
      }
      QThread::msleep(3);
      running.fetch_sub(1);
      return Answer::resolve(i);
    }, [&](const Answer& answer) { delivered.push_back(answer.value.toInt()); });
  }
  ASSERT_TRUE(spinUntil([&] { return delivered.size() == 12; }));
  EXPECT_FALSE(overlapped);
  const std::vector<int> inOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(started, inOrder);
  EXPECT_EQ(delivered, inOrder);
}

TEST(FileQueue, OtherFilesDoNotWait) {
  FileQueue queue;
  QSemaphore otherRan;
  std::optional<Answer> first, second;
  // The first file's work can only finish once the second file's work has run.
  queue.run(QStringLiteral("/tmp/one.quarn"), [&] {
    return otherRan.tryAcquire(1, 5000) ? Answer::resolve(true) : Answer::reject(QStringLiteral("waited"));
  }, [&](const Answer& a) { first = a; });
  queue.run(QStringLiteral("/tmp/two.quarn"), [&] {
    otherRan.release();
    return Answer::resolve(true);
  }, [&](const Answer& a) { second = a; });
  ASSERT_TRUE(spinUntil([&] { return first && second; }));
  EXPECT_TRUE(first->ok);
  EXPECT_TRUE(second->ok);
}

TEST(FileQueue, FinishAllRunsWhatIsQueuedAndWhatThatQueues) {
  FileQueue queue;
  std::vector<QString> done;
  queue.run(QStringLiteral("/tmp/a.quarn"), [] {
    QThread::msleep(20);
    return Answer::resolve(QStringLiteral("a"));
  }, [&](const Answer& a) {
    done.push_back(a.value.toString());
    // A reply that starts more work (a save after a read, say) is waited for as well.
    queue.run(QStringLiteral("/tmp/c.quarn"), [] { return Answer::resolve(QStringLiteral("c")); },
              [&](const Answer& c) { done.push_back(c.value.toString()); });
  });
  queue.run(QStringLiteral("/tmp/a.quarn"), [] { return Answer::resolve(QStringLiteral("b")); },
            [&](const Answer& a) { done.push_back(a.value.toString()); });
  queue.finishAll();
  ASSERT_EQ(done.size(), 3u);
  EXPECT_EQ(done[0], QStringLiteral("a"));
  std::sort(done.begin(), done.end());
  EXPECT_EQ(done, (std::vector<QString>{"a", "b", "c"}));
}

}  // namespace
}  // namespace quarn
