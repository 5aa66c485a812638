/*
 * Checks how the command-line parser sorts arguments into a desktop launch, a version or help
 * request, a render job or an invalid line, with relative paths resolved against one fixed working
 * folder. The desktop tests cover which arguments become project files, the render tests cover
 * option spellings, format lists and one-line errors, and the last test covers the raw
 * first-argument check asksForRender.
 */
#include "command_line.hpp"

#include <gtest/gtest.h>

namespace quarn {
namespace {

using Action = CommandLine::Action;

// Every test parses against the same working folder, so the expected absolute paths can be written
// out by hand.
CommandLine parse(const QStringList& arguments) { return parseCommandLine(arguments, QStringLiteral("/home/ana/lab")); }

TEST(CommandLineTest, DesktopTakesProjectFilesMadeAbsoluteAndLeavesEngineOptions) {
  // Engine options are skipped, and "-platform" also takes "offscreen" with it. The empty argument
  // is dropped, so three files remain.
  const CommandLine line =
      parse({"figures.quarn", "--disable-gpu", "-platform", "offscreen", "../old/a b.quarn", "-reverse", "/data/x.json", ""});
  EXPECT_EQ(line.action, Action::Desktop);
  EXPECT_EQ(line.files, QStringList({"/home/ana/lab/figures.quarn", "/home/ana/old/a b.quarn", "/data/x.json"}));
  // With no arguments the result is the desktop with nothing to open.
  EXPECT_EQ(parse({}).action, Action::Desktop);
  EXPECT_TRUE(parse({}).files.isEmpty());
}

TEST(CommandLineTest, VersionAndHelpWinWherePresent) {
  EXPECT_EQ(parse({"--version"}).action, Action::Version);
  // --version still wins when it comes after a project file.
  EXPECT_EQ(parse({"a.quarn", "--version"}).action, Action::Version);
  EXPECT_EQ(parse({"--help"}).action, Action::Help);
  EXPECT_EQ(parse({"-h"}).action, Action::Help);
}

TEST(CommandLineTest, RenderReadsFileFolderFormatsAndDpi) {
  CommandLine line = parse({"render", "p.quarn", "--out", "figs"});
  ASSERT_EQ(line.action, Action::Render) << line.error.toStdString();
  EXPECT_EQ(line.render.projectFile, "/home/ana/lab/p.quarn");
  EXPECT_EQ(line.render.outputFolder, "/home/ana/lab/figs");
  // Without --format all three formats are requested in this order, and dpi stays unset.
  EXPECT_EQ(line.render.formats, QStringList({"svg", "png", "pdf"}));
  EXPECT_FALSE(line.render.dpi.has_value());

  // Both "--opt value" and "--opt=value" are accepted. Format names are trimmed and lowercased,
  // and repeats are dropped, keeping the first order.
  line = parse({"render", "--out=/tmp/o", "--format", "TIFF, svg,tiff", "--dpi=600", "/p/q.quarn"});
  ASSERT_EQ(line.action, Action::Render) << line.error.toStdString();
  EXPECT_EQ(line.render.projectFile, "/p/q.quarn");
  EXPECT_EQ(line.render.outputFolder, "/tmp/o");
  EXPECT_EQ(line.render.formats, QStringList({"tiff", "svg"}));
  EXPECT_EQ(line.render.dpi, 600);
}

TEST(CommandLineTest, RenderRefusesWhatItCannotDoWithOneLineEach) {
  // "10" and "99999" are whole numbers but out of range, and they get the same message as
  // "300dpi".
  const struct {
    QStringList arguments;
    const char* error;
  } cases[] = {
      {{"render"}, "which project file?"},
      {{"render", "p.quarn"}, "where to? (--out DIR)"},
      {{"render", "p.quarn", "--out"}, "--out needs a value"},
      {{"render", "p.quarn", "--out="}, "--out needs a folder"},
      {{"render", "p.quarn", "--out", "o", "--format", "jpg"}, "unknown format \"jpg\""},
      {{"render", "p.quarn", "--out", "o", "--format", ","}, "unknown format \"\""},
      {{"render", "p.quarn", "--out", "o", "--dpi", "300dpi"}, "--dpi takes a whole number"},
      {{"render", "p.quarn", "--out", "o", "--dpi", "10"}, "--dpi takes a whole number"},
      {{"render", "p.quarn", "--out", "o", "--dpi", "99999"}, "--dpi takes a whole number"},
      {{"render", "p.quarn", "--out", "o", "--colour"}, "unknown option --colour"},
      {{"render", "a.quarn", "b.quarn", "--out", "o"}, "one project file at a time: b.quarn"},
  };
  for (const auto& c : cases) {
    const CommandLine line = parse(c.arguments);
    EXPECT_EQ(line.action, Action::Invalid) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(line.error.contains(QLatin1String(c.error)))
        << c.arguments.join(' ').toStdString() << " -> " << line.error.toStdString();
    // Every error must fit on one line.
    EXPECT_FALSE(line.error.contains('\n'));
  }
}

TEST(CommandLineTest, OnlyAFirstArgumentRenderAsksForARender) {
  char program[] = "quarn", render[] = "render", file[] = "render.quarn";
  char* asks[] = {program, render, file};
  char* opens[] = {program, file, render};
  // Only argv[1] counts, so "render" in second place asks for nothing, and argc 1 never reads past
  // the program name.
  EXPECT_TRUE(asksForRender(3, asks));
  EXPECT_FALSE(asksForRender(3, opens));
  EXPECT_FALSE(asksForRender(1, asks));
}

}  // namespace
}  // namespace quarn
