// FormatText: every "%N" replaced once, in one pass, in any order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/format_text.h"

namespace {

// Runs FormatText over a table of patterns and arguments, each row being a test case of its own.
struct FormatRow {
    const char* name;
    const char* pattern;
    std::vector<std::string_view> args;
    const char* expected;
};

class FormatTextTest : public testing::TestWithParam<FormatRow> {};

TEST_P(FormatTextTest, ReplacesEachPlaceholderOnce) {
    const FormatRow& row = GetParam();
    EXPECT_EQ(FormatText(row.pattern, row.args), row.expected);
}

// Inserted text is not scanned again: the "%2" inside "/tmp/100%2" stays, while the pattern's own
// %2 becomes "x". A number without an argument, "%0" and a final "%" are copied as they stand. The
// names become test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, FormatTextTest,
    testing::Values(FormatRow{"inOrder", "Recover %1 from %2?", {"a.txt", "12:00"}, "Recover a.txt from 12:00?"},
                    FormatRow{"reordered", "%2 の %1", {"a.txt", "12:00"}, "12:00 の a.txt"},
                    FormatRow{"argumentHoldingAPlaceholder", "%1 (%2)", {"/tmp/100%2", "x"}, "/tmp/100%2 (x)"},
                    FormatRow{"twiceTheSame", "%1-%1", {"a"}, "a-a"},
                    FormatRow{"noArgumentForIt", "%1 %3", {"a"}, "a %3"},
                    FormatRow{"percentAtTheEnd", "100%", {"a"}, "100%"},
                    FormatRow{"percentZero", "%0%1", {"a"}, "%0a"}),
    [](const testing::TestParamInfo<FormatRow>& info) { return std::string(info.param.name); });

}  // namespace
