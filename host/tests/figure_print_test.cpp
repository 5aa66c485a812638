#include "platform/web_figure_printer.hpp"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// The information dictionary as the web engine writes it, between two objects whose
// offsets the cross-reference table records.
const QByteArray kPrinted =
    "%PDF-1.4\n1 0 obj\n<</Creator (Chromium)\n/Producer (Skia/PDF m102)\n"
    "/CreationDate (D:20261215060611+00'00')\n/ModDate (D:20261215060611+00'00')>>\nendobj\n2 0 obj\n";

TEST(FigurePrintTest, TwoPrintsOfOneFigureAreTheSameBytes) {
  QByteArray later = kPrinted;
  later.replace("060611", "071502");
  const QByteArray first = withoutDocumentDates(kPrinted);
  EXPECT_EQ(first, withoutDocumentDates(later));
  // Every byte keeps its offset; the other entries stay as they were.
  EXPECT_EQ(first.size(), kPrinted.size());
  EXPECT_EQ(first.indexOf("2 0 obj"), kPrinted.indexOf("2 0 obj"));
  EXPECT_TRUE(first.contains("/Producer (Skia/PDF m102)"));
  EXPECT_FALSE(first.contains("D:2026"));
}

TEST(FigurePrintTest, APdfWithoutDatesOrCutShortIsLeftAlone) {
  for (const QByteArray pdf : {QByteArray("%PDF-1.4\n<</Producer (x)>>"), QByteArray("%PDF-1.4\n<</ModDate (D:2026")}) {
    EXPECT_EQ(withoutDocumentDates(pdf), pdf);
  }
}

}  // namespace
}  // namespace quarn
