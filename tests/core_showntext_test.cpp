// Texts put together from parts: the German as files and varnexctl keep it.
#include <gtest/gtest.h>

#include "ShownText.h"

using namespace varnex;

namespace {

struct FillCase {
  const char* what;
  const char* text;
  std::vector<std::string> parts;
  const char* expected;
};

void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.what;
}

class Fill : public testing::TestWithParam<FillCase> {};

TEST_P(Fill, PutsEachPartInItsPlace) {
  EXPECT_EQ(FillParts(GetParam().text, GetParam().parts), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, Fill,
    testing::Values(
        FillCase{"InOrder", "Datei '%1': %2", {"a.vnx", "zu kurz"}, "Datei 'a.vnx': zu kurz"},
        FillCase{"Reordered", "%2 von %1", {"A", "B"}, "B von A"},
        FillCase{"Twice", "%1+%1", {"x"}, "x+x"},
        // A part is never read again: a file named "100%2" stays as it is.
        FillCase{"PartWithAPlaceholder", "'%1' (%2)", {"100%2", "gut"}, "'100%2' (gut)"},
        FillCase{"NoSuchPart", "%1 und %3", {"eins"}, "eins und %3"},
        FillCase{"NotAPlaceholder", "100% %0 %", {"x"}, "100% %0 %"}),
    [](const testing::TestParamInfo<FillCase>& p) { return std::string(p.param.what); });

TEST(ShownText, GermanOfNestedParts) {
  const TShownText line =
      Composed("%1: %2", {Composed("Alarmeingang %1", {Verbatim("2")}), Verbatim("„%1“")});
  EXPECT_EQ(line.German(), "Alarmeingang 2: „%1“");
  // Without a window program the boxes of the Qt-free code show the German.
  EXPECT_EQ(ShownString(line), line.German());
}

}  // namespace
