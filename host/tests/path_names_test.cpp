/*
 * Table-driven checks of extensionOf and stemOf, which split a path's last component into stem and
 * extension, and of hasProjectExtension, which accepts only the project suffix.
 */
#include "path_names.hpp"
#include "project_files.hpp"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// One row: a path, its expected extension (an empty string when the name ends in a dot) and its
// expected stem.
struct PathCase {
  const char* path;
  const char* extension;  // nullptr: none
  const char* stem;
};

// A leading dot alone is no extension, so ".quarn" keeps its whole name as stem, while "..quarn"
// gives stem ".". A trailing slash is ignored, and "/", "" and "/home/.." come back whole as
// stems.
const PathCase pathCases[] = {
    {"/home/ana/实验 A.quarn", "quarn", "实验 A"},
    {"/home/ana/archive.v2.quarn", "quarn", "archive.v2"},
    {"/home/ana/.quarn", nullptr, ".quarn"},
    {"/home/ana/..quarn", "quarn", "."},
    {"/home/ana/notes", nullptr, "notes"},
    {"/home/ana/name.", "", "name"},
    {"/home/ana/folder.quarn/", "quarn", "folder"},
    {"relative.QUARN", "QUARN", "relative"},
    {"/", nullptr, "/"},
    {"", nullptr, ""},
    {"/home/..", nullptr, "/home/.."},
};

class PathNames : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathNames, ExtensionAndStem) {
  const PathCase& c = GetParam();
  const auto extension = extensionOf(QString::fromUtf8(c.path));
  if (c.extension) {
    ASSERT_TRUE(extension.has_value());
    EXPECT_EQ(*extension, QString::fromUtf8(c.extension));
  } else {
    // gtest evaluates the streamed message only on failure, that is when an extension is present,
    // so the dereference never runs on an empty optional.
    EXPECT_FALSE(extension.has_value()) << extension->toStdString();
  }
  EXPECT_EQ(stemOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.stem));
}

INSTANTIATE_TEST_SUITE_P(Table, PathNames, ::testing::ValuesIn(pathCases));

TEST(ProjectExtension, IsQuarnInAnyAsciiCase) {
  // The suffix must match exactly apart from ASCII case. A trailing space, a further suffix, a
  // bare name or a non-ASCII letter all fail.
  const std::pair<const char*, bool> cases[] = {
      {"/p/a.quarn", true},  {"/p/a.QUARN", true},  {"/p/a.QuArN", true}, {"/p/a.json", false},
      {"/p/.quarn", false},  {"/p/a.quarn.bak", false}, {"/p/quarn", false}, {"/p/a.quarn ", false},
      {"/p/a.qu\xc3\xa4rn", false},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(hasProjectExtension(QString::fromUtf8(path)), expected) << path;
}

}  // namespace
}  // namespace quarn
