/*
 * Tests the pieces around rendering a project and passing files between running copies.
 * OutputFolderDialogs answers save requests inside a fixed folder, renderPreflight names what
 * blocks a render, and renderStatement builds the script call with JSON options. handOverMessage
 * and readHandOverMessage frame a list of paths, and InstanceChannel carries it from a second
 * launch to the listening one while the listener runs its event loop on another thread.
 */
#include "instance_channel.hpp"
#include "project_render.hpp"
#include "render_facilities.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace quarn {
namespace {

TEST(OutputFolderDialogsTest, SavesLandInTheFolderUnderUniqueNames) {
  OutputFolderDialogs dialogs(QStringLiteral("/out"));
  const FileFilter svg{"SVG", {"svg"}};
  const FileFilter csv{"CSV", {"csv"}};
  // Names are remembered by the object, since /out need not exist. A repeat gets " (2)", " (3)"
  // before the extension, and the clash is found regardless of case: "fig. 1.SVG" counts as the
  // third "Fig. 1.svg". A name with another extension, such as .png, is kept as given.
  EXPECT_EQ(dialogs.saveFile("t", svg, "Fig. 1.svg"), QStringLiteral("/out/Fig. 1.svg"));
  EXPECT_EQ(dialogs.saveFile("t", svg, "Fig. 1.svg"), QStringLiteral("/out/Fig. 1 (2).svg"));
  EXPECT_EQ(dialogs.saveFile("t", svg, "fig. 1.SVG"), QStringLiteral("/out/fig. 1 (3).SVG"));
  EXPECT_EQ(dialogs.saveFile("t", svg, "Fig. 1@3x.png"), QStringLiteral("/out/Fig. 1@3x.png"));
  // A proposed name never leaves the folder, and a bare name takes the filter's extension.
  EXPECT_EQ(dialogs.saveFile("t", csv, "../../etc/passwd"), QStringLiteral("/out/passwd.csv"));
  // ".." and an empty name both fall back to "untitled"; the second already clashes with the first
  // and becomes "untitled (2)".
  EXPECT_EQ(dialogs.saveFile("t", csv, ".."), QStringLiteral("/out/untitled.csv"));
  EXPECT_EQ(dialogs.saveFile("t", csv, ""), QStringLiteral("/out/untitled (2).csv"));
  // An open request yields no file.
  EXPECT_FALSE(dialogs.openFile("t", csv).has_value());
}

TEST(RenderPreflightTest, SaysWhatStopsARenderBeforeItStarts) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString project = dir.filePath("p.quarn");
  QFile file(project);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{}");
  file.close();
  ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
  const QString out = dir.filePath("out");

  // The request holds the project, the output folder, the formats and the dpi, left empty here. A
  // project that exists and an existing writable folder give no message.
  EXPECT_FALSE(renderPreflight({project, out, {"svg"}, {}}).has_value());
  EXPECT_EQ(renderPreflight({dir.filePath("none.quarn"), out, {"svg"}, {}}),
            QStringLiteral("no such file: ") + dir.filePath("none.quarn"));
  // Each message ends with the offending path: a folder given as project is "not a project file",
  // and a file given as output is "not a folder".
  EXPECT_EQ(renderPreflight({out, out, {"svg"}, {}}), QStringLiteral("not a project file: ") + out);
  EXPECT_EQ(renderPreflight({project, dir.filePath("missing"), {"svg"}, {}}),
            QStringLiteral("output folder does not exist: ") + dir.filePath("missing"));
  EXPECT_EQ(renderPreflight({project, project, {"svg"}, {}}), QStringLiteral("output is not a folder: ") + project);
  // A folder without write permission (root writes anywhere: the probe file tells).
  ASSERT_TRUE(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  QFile probe(QDir(out).filePath("probe"));
  const bool writable = probe.open(QIODevice::WriteOnly);
  probe.remove();
  const auto refused = renderPreflight({project, out, {"svg"}, {}});
  EXPECT_EQ(refused.has_value(), !writable);
  if (refused) EXPECT_TRUE(refused->startsWith(QStringLiteral("cannot write into ") + out)) << refused->toStdString();
  // Write permission is restored so that QTemporaryDir can delete the folder's contents at the
  // end.
  QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(RenderStatementTest, OptionsGoInAsJson) {
  // Keys come out sorted (dpi, formats, path) with the path's quotes escaped, in one compact JSON
  // object; the output folder does not appear in the statement.
  EXPECT_EQ(renderStatement({"/p/\"q\".quarn", "/o", {"svg", "tiff"}, 600}),
            QStringLiteral("quarnRender({\"dpi\":600,\"formats\":[\"svg\",\"tiff\"],\"path\":\"/p/\\\"q\\\".quarn\"})"));
}

TEST(HandOverMessageTest, OnlyAListOfPathsIsTaken) {
  const QStringList paths = {"/home/ana/a.quarn", "/tmp/引号\"\n.quarn"};
  const QByteArray message = handOverMessage(paths);
  // The newline inside the second path is escaped within the JSON, so the message has exactly one
  // newline, at its end.
  EXPECT_TRUE(message.endsWith('\n'));
  EXPECT_EQ(message.count('\n'), 1);
  EXPECT_EQ(readHandOverMessage(message), paths);
  EXPECT_EQ(readHandOverMessage("[]\n"), QStringList());
  // Only a JSON array of non-empty strings without NUL is accepted, and "[]" gives an empty list.
  // An object, a number, an empty string, an embedded NUL, text that is not JSON and empty input
  // all give no value.
  for (const QByteArray& hostile : {QByteArray("{\"a\":1}"), QByteArray("[1]"), QByteArray("[\"\"]"),
                                    QByteArray("[\"a\\u0000b\"]"), QByteArray("not json"), QByteArray("")})
    EXPECT_FALSE(readHandOverMessage(hostile).has_value()) << hostile.toStdString();
}

TEST(InstanceChannelTest, ASecondLaunchHandsItsFilesToTheFirst) {
  QTemporaryDir home;
  const QString name = instanceChannelName(home.path());
  // The channel name is derived from the folder passed in, so different homes get different names.
  EXPECT_NE(name, instanceChannelName(home.path() + "/other"));

  InstanceChannel first(name);
  InstanceChannel second(name);
  // With no listener yet, the hand-over fails and returns false instead of waiting.
  EXPECT_FALSE(second.handOver({"/a.quarn"})) << "nobody listens yet";
  ASSERT_TRUE(first.listen());
  QList<QStringList> received;  // read only after the running side's thread has ended
  QObject::connect(&first, &InstanceChannel::filesHandedOver, [&received](const QStringList& p) { received << p; });

  // The launching side blocks while it waits for the answer; the running side answers
  // from its event loop, here a thread of its own.
  QThread thread;
  // handOver blocks its caller until answered, so the listening side runs its event loop on a
  // thread of its own for the exchange.
  first.moveToThread(&thread);
  thread.start();
  const bool taken = second.handOver({"/a.quarn", "/b c.quarn"});
  // Qt lets only the thread an object lives in move it elsewhere, so first is sent back from
  // inside its thread. The blocking connection ensures this has happened before the thread is
  // stopped.
  QMetaObject::invokeMethod(&first, [&first] { first.moveToThread(QCoreApplication::instance()->thread()); },
                            Qt::BlockingQueuedConnection);
  thread.quit();
  thread.wait();
  EXPECT_TRUE(taken);
  // The signal fired once, with both paths in order and the space in the second kept.
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received.first(), QStringList({"/a.quarn", "/b c.quarn"}));
}

}  // namespace
}  // namespace quarn
