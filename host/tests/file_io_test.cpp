#include "file_io.hpp"

#include "fakes/temp_files.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/resource.h>

namespace quarn {
namespace {

using testing::entriesOf;
using testing::readBytes;
using testing::writeBytes;

class AtomicWrite : public ::testing::Test {
 protected:
  QString at(const QString& name) const { return QDir(dir.path()).filePath(name); }
  QTemporaryDir dir;
};

TEST_F(AtomicWrite, CreatesAndReplacesWholeFiles) {
  const QString path = at("a.quarn");
  ASSERT_FALSE(writeFileAtomically(path, "first version, the longer one"));
  EXPECT_EQ(readBytes(path), QByteArray("first version, the longer one"));
  ASSERT_FALSE(writeFileAtomically(path, "second"));
  EXPECT_EQ(readBytes(path), QByteArray("second"));
  ASSERT_FALSE(writeFileAtomically(path, QByteArray()));
  EXPECT_EQ(readBytes(path), QByteArray());
  EXPECT_EQ(entriesOf(dir.path()), QStringList{"a.quarn"});
}

TEST_F(AtomicWrite, FailsWithTheSystemsTextInAMissingFolder) {
  const auto error = writeFileAtomically(at("missing/a.quarn"), "x");
  ASSERT_TRUE(error.has_value());
  EXPECT_FALSE(error->isEmpty());
  EXPECT_TRUE(entriesOf(dir.path()).isEmpty());
}

// A write that runs out of room half way (here: the file-size limit, which fails like a
// full disk) must leave the previous file exactly as it was, and no temporary behind.
TEST_F(AtomicWrite, FailedWriteLeavesThePreviousFileIntact) {
  const QString path = at("keep.quarn");
  const QByteArray previous(100, 'p');
  writeBytes(path, previous);

  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto error = writeFileAtomically(path, QByteArray(64 * 1024, 'n'));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  ASSERT_TRUE(error.has_value());
  EXPECT_FALSE(error->isEmpty());
  EXPECT_EQ(readBytes(path), previous);
  EXPECT_EQ(entriesOf(dir.path()), QStringList{"keep.quarn"});
}

TEST_F(AtomicWrite, ReadsBackUtf8TextAndRefusesOtherBytes) {
  writeBytes(at("good.quarn"), "{\"name\":\"实验 A\"}");
  writeBytes(at("bad.quarn"), QByteArray("{\"name\":\"\xff\xfe\"}"));

  const TextRead good = readUtf8File(at("good.quarn"));
  ASSERT_TRUE(good.ok);
  EXPECT_EQ(good.text, QString::fromUtf8("{\"name\":\"实验 A\"}"));

  const TextRead bad = readUtf8File(at("bad.quarn"));
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.error, QString::fromUtf8("文件不是有效的 UTF-8 文本"));

  const TextRead missing = readUtf8File(at("missing.quarn"));
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.error.isEmpty());

  const TextRead folder = readUtf8File(dir.path());
  EXPECT_FALSE(folder.ok);
}

// A pipe would make the read wait for a writer for ever; a folder is not a document; a
// huge file is refused before a byte of it is read (a sparse file costs no disk here).
TEST_F(AtomicWrite, ReadsOnlyRegularFilesUpToTheLimit) {
  const QString pipe = at("pipe.quarn");
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const TextRead fromPipe = readUtf8File(pipe);
  EXPECT_FALSE(fromPipe.ok);
  EXPECT_EQ(fromPipe.error, QStringLiteral("不是普通文件：") + pipe);

  QDir(dir.path()).mkdir(QStringLiteral("folder.quarn"));
  EXPECT_EQ(readUtf8File(at("folder.quarn")).error, QStringLiteral("不是普通文件：") + at("folder.quarn"));

  QFile huge(at("huge.quarn"));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  ASSERT_TRUE(huge.resize(maxReadBytes + 1));
  huge.close();
  const TextRead tooLarge = readUtf8File(at("huge.quarn"));
  EXPECT_FALSE(tooLarge.ok);
  EXPECT_EQ(tooLarge.error, QStringLiteral("文件超过 512 MB，无法打开"));

  writeBytes(at("edge.quarn"), QByteArray(1024, 'x'));
  EXPECT_TRUE(readUtf8File(at("edge.quarn")).ok);
}

TEST(Base64, DecodesOnlyTheStandardAlphabet) {
  const std::pair<const char*, std::optional<QByteArray>> cases[] = {
      {"", QByteArray()},
      {"Zm9v", QByteArray("foo")},
      {"Zm9vYg==", QByteArray("foob")},
      {"+/+/", QByteArray("\xfb\xff\xbf")},
      {"Zm9v!", std::nullopt},
      {"Zm9v YmFy", std::nullopt},
      {"Zm9v\nYmFy", std::nullopt},
      {"-_-_", std::nullopt},  // the URL-safe alphabet is another encoding
      {"Zm9vYg===", std::nullopt},
      {"Zm9v\xc3\xa9", std::nullopt},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(decodeBase64Strict(QString::fromUtf8(text)), expected) << text;
}

}  // namespace
}  // namespace quarn
