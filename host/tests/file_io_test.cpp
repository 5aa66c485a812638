/*
 * Tests the file helpers. writeFileAtomically either replaces a whole file or leaves the old one,
 * returning nothing on success and an error text on failure. writeFailureText turns a failed write
 * and a set of DiskFacts into a message for the user. readUtf8File and readTextAsUtf8 accept only
 * regular files up to maxReadBytes that hold UTF-8 or BOM-marked UTF-16 text, and
 * decodeBase64Strict accepts only the standard alphabet. Most tests share the AtomicWrite
 * fixture's temporary folder and check both the result and that no stray entries are left there.
 */
#include "file_io.hpp"

#include "fakes/temp_files.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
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
  // ASSERT_FALSE because success is an empty optional. The longer first text shows that a shorter
  // rewrite leaves no tail of the old content.
  ASSERT_FALSE(writeFileAtomically(path, "first version, the longer one"));
  EXPECT_EQ(readBytes(path), QByteArray("first version, the longer one"));
  ASSERT_FALSE(writeFileAtomically(path, "second"));
  EXPECT_EQ(readBytes(path), QByteArray("second"));
  ASSERT_FALSE(writeFileAtomically(path, QByteArray()));
  EXPECT_EQ(readBytes(path), QByteArray());
  // Only the target remains, so none of the three writes left a temporary file behind.
  EXPECT_EQ(entriesOf(dir.path()), QStringList{"a.quarn"});
}

TEST_F(AtomicWrite, FailsWithTheSystemsTextInAMissingFolder) {
  const auto error = writeFileAtomically(at("missing/a.quarn"), "x");
  ASSERT_TRUE(error.has_value());
  EXPECT_FALSE(error->isEmpty());
  // Even on failure, nothing is created in the parent folder.
  EXPECT_TRUE(entriesOf(dir.path()).isEmpty());
}

// A write that runs out of room half way (here: the file-size limit, which fails like a
// full disk) must leave the previous file exactly as it was, and no temporary behind.
TEST_F(AtomicWrite, FailedWriteLeavesThePreviousFileIntact) {
  const QString path = at("keep.quarn");
  const QByteArray previous(100, 'p');
  writeBytes(path, previous);

  // The file-size limit is lowered to 1024 bytes, so the 64 KB write fails part way while the
  // 100-byte original still fits. SIGXFSZ is ignored because its default action ends the process;
  // ignored, the write returns an error instead.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto error = writeFileAtomically(path, QByteArray(64 * 1024, 'n'));
  // The limit and the handler are restored before any assertion, so a failing check cannot leave
  // them in place.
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

  // Reading a folder path fails as well.
  const TextRead folder = readUtf8File(dir.path());
  EXPECT_FALSE(folder.ok);
}

// Project files pass to the page as UTF-8 bytes: the same text readUtf8File reads, and
// the same refusals, whatever the file's encoding.
TEST_F(AtomicWrite, ReadsTextAsUtf8BytesExactlyAsDecodedText) {
  // Builds UTF-16 bytes by hand: a byte-order mark for the chosen order, then each code unit split
  // into high and low bytes. The emoji lies outside the BMP, so the u"" literal holds it as two
  // surrogate units.
  const auto utf16 = [](bool little, const std::u16string& text) {
    QByteArray bytes(little ? "\xff\xfe" : "\xfe\xff", 2);
    for (char16_t unit : text) {
      const char high = char(unit >> 8), low = char(unit & 0xff);
      bytes.append(little ? low : high).append(little ? high : low);
    }
    return bytes;
  };
  const QByteArray utf16le = utf16(true, u"{\"a\":\"实😀\"}");
  const QByteArray utf16be = utf16(false, u"[\"β\"]");
  const struct {
    const char* name;
    QByteArray bytes;
  } files[] = {
      {"plain", QByteArray("{\"name\":\"实验 A 😀\"}")},
      {"bom", QByteArray("\xef\xbb\xbf{\"a\":1}")},
      {"le", utf16le},
      {"be", utf16be},
      {"odd", QByteArray("\xff\xfe{\x00\"", 5)},
      {"invalid", QByteArray("{\"name\":\"\xc3\x28\"}")},
      {"surrogate", QByteArray("\"\xed\xa0\x80\"")},
      {"overlong", QByteArray("\"\xc0\xaf\"")},
      {"nul", QByteArray("{\"a\":\"\x00\"}", 9)},
      {"empty", QByteArray()},
  };
  // For every file, both readers must agree on ok and on error. The bytes must equal the decoded
  // text re-encoded as UTF-8, or be empty on refusal.
  for (const auto& file : files) {
    const QString path = at(QString::fromLatin1(file.name) + QStringLiteral(".quarn"));
    writeBytes(path, file.bytes);
    const TextRead text = readUtf8File(path);
    const BytesRead bytes = readTextAsUtf8(path);
    EXPECT_EQ(bytes.ok, text.ok) << file.name;
    EXPECT_EQ(bytes.error, text.error) << file.name;
    EXPECT_EQ(bytes.bytes, text.ok ? text.text.toUtf8() : QByteArray()) << file.name;
  }
  // Spot checks that the agreement is not just both readers failing: UTF-16 is accepted, while the
  // NUL case and a folder are refused.
  EXPECT_TRUE(readTextAsUtf8(at("le.quarn")).ok);
  EXPECT_FALSE(readTextAsUtf8(at("nul.quarn")).ok);
  EXPECT_FALSE(readTextAsUtf8(dir.path()).ok);
}

// A pipe would make the read wait for a writer for ever; a folder is not a document; a
// huge file is refused before a byte of it is read (a sparse file costs no disk here).
TEST_F(AtomicWrite, ReadsOnlyRegularFilesUpToTheLimit) {
  const QString pipe = at("pipe.quarn");
  // A FIFO, so a reader that opened it without checking first would block waiting for a writer.
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const TextRead fromPipe = readUtf8File(pipe);
  EXPECT_FALSE(fromPipe.ok);
  EXPECT_EQ(fromPipe.error, QStringLiteral("不是普通文件：") + pipe);

  QDir(dir.path()).mkdir(QStringLiteral("folder.quarn"));
  EXPECT_EQ(readUtf8File(at("folder.quarn")).error, QStringLiteral("不是普通文件：") + at("folder.quarn"));

  QFile huge(at("huge.quarn"));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  // resize makes a sparse file one byte over maxReadBytes. The refusal must come from the size
  // alone.
  ASSERT_TRUE(huge.resize(maxReadBytes + 1));
  huge.close();
  const TextRead tooLarge = readUtf8File(at("huge.quarn"));
  EXPECT_FALSE(tooLarge.ok);
  EXPECT_EQ(tooLarge.error, QStringLiteral("文件超过 512 MB，无法打开"));

  // A small regular file still reads after the refusals above.
  writeBytes(at("edge.quarn"), QByteArray(1024, 'x'));
  EXPECT_TRUE(readUtf8File(at("edge.quarn")).ok);
}

// What the disk says after a failed write, scripted.
class FakeDisk final : public DiskFacts {
 public:
  bool folderExists(const QString&) const override { return exists; }
  bool readOnlyVolume(const QString&) const override { return readOnly; }
  // A path ending in .quarn is taken as the file itself and any other as its folder, so
  // fileWritable and folderWritable can be set separately.
  bool writable(const QString& path) const override { return path.endsWith(QLatin1String(".quarn")) ? fileWritable : folderWritable; }
  qint64 freeBytes(const QString&) const override { return free; }
  bool exists = true, readOnly = false, folderWritable = true, fileWritable = true;
  // Left at -1 in the room unknown case, which yields the system text.
  qint64 free = -1;
};

TEST_F(AtomicWrite, AFailedWriteSaysWhyInTheUsersWords) {
  writeBytes(at("old.quarn"), "old");
  struct Case {
    const char* name;
    const char* file;
    void (*disk)(FakeDisk&);
    const char* expected;
  };
  // Each case adjusts one fact for a 4096-byte write. The read-only case also makes the folder
  // unwritable yet expects the read-only text, so a read-only volume is reported before a
  // permission problem. An unwritable file counts only for old.quarn, which exists. 1000 free
  // bytes is below 4096, so the disk is reported full, while 10 MB leaves the system text
  // unchanged.
  const Case cases[] = {
      {"folder gone", "new.quarn", [](FakeDisk& d) { d.exists = false; }, "文件夹不存在"},
      {"read-only volume", "new.quarn", [](FakeDisk& d) { d.readOnly = true; d.folderWritable = false; }, "磁盘是只读的"},
      {"folder not writable", "new.quarn", [](FakeDisk& d) { d.folderWritable = false; }, "没有写入权限"},
      {"existing file not writable", "old.quarn", [](FakeDisk& d) { d.fileWritable = false; }, "没有写入权限"},
      {"new file not writable counts not", "new.quarn", [](FakeDisk& d) { d.fileWritable = false; }, "system text"},
      {"disk full", "new.quarn", [](FakeDisk& d) { d.free = 1000; }, "磁盘空间不足"},
      {"room enough", "new.quarn", [](FakeDisk& d) { d.free = 10 * 1024 * 1024; }, "system text"},
      {"room unknown", "new.quarn", [](FakeDisk&) {}, "system text"},
  };
  for (const Case& c : cases) {
    FakeDisk disk;
    c.disk(disk);
    EXPECT_EQ(writeFailureText(at(c.file), 4096, QStringLiteral("system text"), disk), QString::fromUtf8(c.expected))
        << c.name;
  }
  // With an empty system text and no disk fact to explain the failure, a generic message is
  // returned.
  EXPECT_EQ(writeFailureText(at("new.quarn"), 1, QString(), FakeDisk()), QStringLiteral("无法写入文件"));
}

TEST_F(AtomicWrite, AMissingFolderIsSaidSo) {
  EXPECT_EQ(writeFileAtomically(at("missing/a.quarn"), "x"), QStringLiteral("文件夹不存在"));
}

// A disk that really is full: a small tmpfs, where mounting one is allowed.
TEST_F(AtomicWrite, AFullDiskIsSaidSoAndKeepsTheOldFile) {
  const QString mountPoint = at("small");
  QDir().mkpath(mountPoint);
  const QByteArray target = QFile::encodeName(mountPoint);
  // Mounting needs privileges, so the test is skipped wherever the mount command fails.
  if (std::system(("mount -t tmpfs -o size=256k tmpfs '" + target + "' 2>/dev/null").constData()) != 0)
    GTEST_SKIP() << "no permission to mount a small file system here";
  const QString path = QDir(mountPoint).filePath(QStringLiteral("p.quarn"));
  // 100 KB fits in 256 KB, but together with a 200 KB replacement it does not, so the second write
  // must fail and leave the first file intact.
  const auto first = writeFileAtomically(path, QByteArray(100 * 1024, 'a'));
  const auto second = writeFileAtomically(path, QByteArray(200 * 1024, 'b'));
  const auto kept = readBytes(path);
  // Remounting read-only makes a new write fail with the read-only text. All results are gathered
  // before umount and checked afterwards, so the file system is unmounted even when a check fails.
  std::system(("mount -o remount,ro '" + target + "'").constData());
  const auto readOnly = writeFileAtomically(QDir(mountPoint).filePath(QStringLiteral("q.quarn")), "x");
  std::system(("umount '" + target + "'").constData());
  EXPECT_FALSE(first);
  EXPECT_EQ(second, QStringLiteral("磁盘空间不足"));
  EXPECT_EQ(kept, QByteArray(100 * 1024, 'a'));
  EXPECT_EQ(readOnly, QStringLiteral("磁盘是只读的"));
}

// Writing through a link would change whatever it points at: the link itself is replaced.
TEST_F(AtomicWrite, ReplacesALinkNeverItsTarget) {
  writeBytes(at("target.json"), "precious");
  ASSERT_TRUE(QFile::link(at("target.json"), at("link.json")));
  // After the write, link.json is a regular file holding the new bytes, and its former target is
  // unchanged.
  ASSERT_FALSE(writeFileAtomically(at("link.json"), "new"));
  EXPECT_EQ(readBytes(at("target.json")), QByteArray("precious"));
  EXPECT_EQ(readBytes(at("link.json")), QByteArray("new"));
  EXPECT_FALSE(QFileInfo(at("link.json")).isSymLink());
}

TEST_F(AtomicWrite, ReadsUtf16WithItsMarkAndRefusesOtherText) {
  struct Case {
    QByteArray bytes;
    std::optional<QString> text;  // nothing: refused
  };
  // The cases cover UTF-8 with a mark, UTF-16 in both byte orders, and plain UTF-8. A marked
  // UTF-16 text with an odd byte count, a lone surrogate, a NUL inside otherwise valid UTF-8, and
  // PNG header bytes are all refused.
  const Case cases[] = {
      {QByteArray("\xef\xbb\xbf{}"), QStringLiteral("{}")},
      {QByteArray("\xff\xfe{\0\x2d\x4e}\0", 8), QStringLiteral("{中}")},
      {QByteArray("\xfe\xff\0{\x4e\x2d\0}", 8), QStringLiteral("{中}")},
      {QByteArray("\xff\xfe{\0}", 5), std::nullopt},            // half a character at the end
      {QByteArray("\xff\xfe\x00\xd8{\0", 6), std::nullopt},     // a lone surrogate
      {QByteArray("{\0}", 3), std::nullopt},                     // binary, though valid UTF-8
      {QByteArray("\x89PNG\r\n\x1a\n\0\0", 10), std::nullopt},
      {QByteArray("{\"a\":\"\xe5\xae\x9e\"}"), QStringLiteral("{\"a\":\"实\"}")},
  };
  for (const Case& c : cases) {
    writeBytes(at("t.quarn"), c.bytes);
    const TextRead read = readUtf8File(at("t.quarn"));
    // The bytes are shown in hex, since several cases hold NUL or non-printing bytes.
    EXPECT_EQ(read.ok, c.text.has_value()) << c.bytes.toHex().constData();
    if (c.text) EXPECT_EQ(read.text, *c.text) << c.bytes.toHex().constData();
    else EXPECT_FALSE(read.error.isEmpty());
  }
}

TEST(Base64, DecodesOnlyTheStandardAlphabet) {
  // Padding must be exact, and whitespace, URL-safe, non-alphabet and non-ASCII characters are all
  // refused. Empty text decodes to empty bytes, which is not a failure.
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
