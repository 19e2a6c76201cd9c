// vellora-tool convert as a user runs it: what it writes, what it lists on
// standard error and its exit statuses; its output against iconv's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/peer_process.h"
#include "support/uu_test_util.h"

namespace {
// Runs the convert subcommand in a temporary folder. A skip in SetUp also skips the test body, so
// no test runs with an empty m_tool.
class CliConvert : public testing::Test {
protected:
    void SetUp() override {
        m_tool = VelloraToolPath();
        if (m_tool.empty())
            GTEST_SKIP() << "cannot tell where vellora-tool is: set VELLORA_BUILD_DIR";
    }
    // Puts the tool's path and "convert" in front, so callers pass only options; the text to
    // convert goes in as input, never as a file name.
    ProcessResult Tool(std::vector<std::string> args, const std::string& input) {
        args.insert(args.begin(), {m_tool, "convert"});
        return RunProcess(args, m_dir.path(), input);
    }
    std::string m_tool;
    TempDir m_dir;
};

// Three bytes in UTF-8 but one character, U+D55C, so a column counted in bytes would show up in
// the expected positions below.
const std::string kHan = "\xED\x95\x9C";  // 한, which Big5 lacks

TEST_F(CliConvert, NothingLostIsExitZeroAndIconvsBytes) {
    const std::string big5 = "\xA4\xA4\xA4\xE5\r\nline two\n\xC7\xC2\xC7\xA9";  // 中文, テキ
    const ProcessResult r = Tool({"--from", "big5", "--to", "utf8"}, big5);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const ProcessResult peer = RunProcess({"iconv", "-f", "BIG5-HKSCS", "-t", "UTF-8"}, m_dir.path(), big5);
    // Without iconv's own success there is no output worth comparing, so the test stops here.
    ASSERT_EQ(peer.status, 0);
    EXPECT_EQ(r.out, peer.out);
    // And back, through an iconv name on one side.
    const ProcessResult back = Tool({"--from", "UTF-8", "--to", "big5"}, r.out);
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out, big5);
}

TEST_F(CliConvert, CharactersWithoutAFormAreListedReplacedAndExitThree) {
    const std::string text = "a" + kHan + "\r\n\xE4\xB8\xAD" + kHan + "\n";
    const ProcessResult r = Tool({"--from", "utf8", "--to", "big5"}, text);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "a?\r\n\xA4\xA4?\n");
    EXPECT_EQ(r.err, "1:2 U+D55C\n2:2 U+D55C\n"
                     "vellora-tool convert: 2 characters have no form in big5: written as the replacement\n");
    const ProcessResult star = Tool({"--from", "utf8", "--to", "big5", "--replace", "*"}, text);
    EXPECT_EQ(star.status, 3);
    EXPECT_EQ(star.out, "a*\r\n\xA4\xA4*\n");
}

TEST_F(CliConvert, StrictWritesNothingAndExitsTwo) {
    const ProcessResult r = Tool({"--strict", "--from", "utf8", "--to", "ISO-2022-JP"}, "\xE3\x83\x86" + kHan);
    EXPECT_EQ(r.status, 2);
    // The first character does have a form, yet it is held back too: one loss empties the whole
    // output.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "1:2 U+D55C\nvellora-tool convert: 1 characters have no form in ISO-2022-JP: nothing written\n");
    const ProcessResult ok = Tool({"--strict", "--from", "utf8", "--to", "ISO-2022-JP"}, "\xE3\x83\x86");
    EXPECT_EQ(ok.status, 0) << ok.err;
    // ESC $ B switches to the two-byte set, %F is the character, and ESC ( B returns to ASCII at
    // the end.
    EXPECT_EQ(ok.out, "\x1B$B%F\x1B(B");
}

TEST_F(CliConvert, TwentyAreListedThenTheCount) {
    std::string text;
    for (int i = 0; i < 25; ++i)
        text += kHan;
    const ProcessResult r = Tool({"--from", "utf8", "--to", "latin1"}, text);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, std::string(25, '?'));
    std::string expected;
    // The list stops at 20 while the count and the output cover all 25.
    for (int i = 1; i <= 20; ++i)
        expected += "1:" + std::to_string(i) + " U+D55C\n";
    expected += "vellora-tool convert: 25 characters have no form in latin1: written as the replacement\n";
    EXPECT_EQ(r.err, expected);
}

TEST_F(CliConvert, BadNamesAreUsageErrors) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--from", "klingon", "--to", "utf8"},
          std::vector<std::string>{"--from", "utf8"},
          std::vector<std::string>{"--from", "utf8", "--to", "latin1", "--replace", "\xE4\xB8\xAD"}}) {
        // The input "x" converts everywhere, so only the arguments can fail; the last replacement
        // is refused although nothing needs replacing.
        const ProcessResult r = Tool(args, "x");
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_EQ(r.out, "");
        // rfind from position 0 matches only at the start of the text.
        EXPECT_EQ(r.err.rfind("vellora-tool convert:", 0), 0u) << r.err;
    }
}
}  // namespace
