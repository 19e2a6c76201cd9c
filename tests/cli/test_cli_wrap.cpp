// vellora-tool wrap, unwrap and rtf2text as a user runs them: wrap against
// fold(1) where both break lines by the same rule, unwrap giving back what
// wrap was given, rtf2text against unrtf(1) and the converter's own cases,
// and the error lines.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/peer_process.h"
#include "tool_fixture.h"
#include "support/uu_test_util.h"

namespace {
class CliWrapTest : public CToolFixture<> {
protected:
    // The tool's output, which must be a success with nothing on stderr.
    std::string Ok(const std::vector<std::string>& args, const std::string& input = "") {
        const ProcessResult r = Tool(args, input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return r.out;
    }
};

// "fold -s -w N" and the editor's wrap put the same breaks into a paragraph
// of words shorter than N separated by single spaces, except where a word
// ends exactly at column N with more words after it: fold then moves that
// word down (its space would not fit), while the editor lets the space stand
// beyond the edge and breaks after it. Paragraphs here avoid that one case.
std::string FoldableParagraph(std::mt19937& rng, int columns, int words) {
    std::uniform_int_distribution<int> length(1, columns - 1);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::string text;
    int column = 0;  // cells on the line being filled, as both lay it out
    for (int w = 0; w < words; ++w) {
        const bool last = w + 1 == words;
        int n = length(rng);
        if (column > 0 && !last && column + 1 + n == columns)
            n = n > 1 ? n - 1 : n + 1;  // end before or after the edge instead
        if (column > 0 && !last && column + 1 + n == columns)
            continue;
        if (column > 0) {
            text += ' ';
            column = column + 1 + n <= columns ? column + 1 + n : n;
        } else {
            column = n;
        }
        for (int i = 0; i < n; ++i)
            text += char(letter(rng));
    }
    return text;
}

// Every LF that starts a run of LF bytes doubled: the paragraph ends that
// Insert CR/LF adds to the folded lines.
std::string DoubleParagraphEnds(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\n'))
            out += '\n';
        out += text[i];
    }
    return out;
}

TEST_F(CliWrapTest, WrapBreaksLinesAsFoldDoes) {
    std::mt19937 rng(3301);
    int compared = 0;
    for (int columns : {2, 5, 11, 20, 37, 72}) {
        for (int round = 0; round < 4; ++round) {
            std::string text;
            const int paragraphs = std::uniform_int_distribution<int>(1, 4)(rng);
            for (int p = 0; p < paragraphs; ++p) {
                if (p > 0)
                    text += '\n';
                text += FoldableParagraph(rng, columns, std::uniform_int_distribution<int>(1, 40)(rng));
            }
            if (round % 2)
                text += '\n';
            const ProcessResult fold =
                RunProcess({"fold", "-s", "-w", std::to_string(columns)}, m_dir.path(), DoubleParagraphEnds(text));
            ASSERT_EQ(fold.status, 0) << "fold is needed for this test: " << fold.err;
            const std::string got = Ok({"wrap", "--columns", std::to_string(columns)}, text);
            // The text's line breaks are LF alone: so are the output's; a
            // text without any is written with CR LF, as the editor saves it.
            const bool bLfAlone = text.find('\n') != std::string::npos;
            EXPECT_EQ(got, bLfAlone ? fold.out : WithCrLf(fold.out))
                << "columns " << columns << ", text \"" << text << "\"";
            ++compared;
        }
    }
    EXPECT_EQ(compared, 24);
}

TEST_F(CliWrapTest, WrapCases) {
    const std::string big5 = "\xa4\x40\xa4\x41\xa4\x42\xa4\x43";  // four characters
    const struct {
        std::vector<std::string> args;
        std::string input;
        std::string output;
    } cases[] = {
        // The spaces stay at the end of the line they follow.
        {{"--columns", "10"}, "aaaa bbbb cccc", "aaaa bbbb \r\ncccc"},
        {{"--columns", "6"}, "ab      cd", "ab      \r\ncd"},
        // A word wider than the window is cut before the cell that does not fit.
        {{"--columns", "4"}, "abcdefghij", "abcd\r\nefgh\r\nij"},
        // Every paragraph end becomes an empty line; CR LF input loads as LF.
        {{"--columns", "80"}, "one\r\ntwo\r\n\r\nthree\r\n", "one\r\n\r\ntwo\r\n\r\n\r\nthree\r\n\r\n"},
        // The output's line breaks are the input's: LF alone stays LF alone,
        // the soft breaks made hard too; one CR LF anywhere makes every one
        // CR LF, as Save writes a mixed file.
        {{"--columns", "10"}, "one\ntwo words here\n", "one\n\ntwo words \nhere\n\n"},
        {{"--columns", "10"}, "one\ntwo words\r\nhere", "one\r\n\r\ntwo words\r\n\r\nhere"},
        // Tab stops every --tab cells from the start of each line.
        {{"--columns", "10", "--tab", "4"}, "a\tb\tc\td", "a\tb\tc\t\r\nd"},
        {{"--columns", "9"}, "a\tbc d", "a\t\r\nbc d"},
        // Two cells for a double-byte character, and a break between any two.
        {{"--columns", "5", "--encoding", "big5"}, big5, "\xa4\x40\xa4\x41\r\n\xa4\x42\xa4\x43"},
        {{"--columns=4", "--encoding=big5"}, "a" + big5, "a\xa4\x40\r\n\xa4\x41\xa4\x42\r\n\xa4\x43"},
        // The same bytes as Western text are eight one-cell characters.
        {{"--columns", "5"}, big5, "\xa4\x40\xa4\x41\xa4\r\n\x42\xa4\x43"},
        // Control bytes other than TAB and LF are dropped on loading.
        {{"--columns", "3"}, "ab\x01\x1a" "c d", "abc \r\nd"},
        {{"--columns", "3"}, "", ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"wrap"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(Ok(args, c.input), c.output) << c.args[0] << " " << c.args[1] << " on \"" << c.input << "\"";
    }
}

TEST_F(CliWrapTest, WrapAndUnwrapReadNamedFiles) {
    WriteFileBytes(m_dir / "mail.txt", "Dear all,\nthe meeting is moved to Friday.\n");
    const std::string wrapped = Ok({"wrap", "--columns", "16", "mail.txt"});
    EXPECT_EQ(wrapped, "Dear all,\n\nthe meeting is \nmoved to Friday.\n\n");
    WriteFileBytes(m_dir / "wrapped.txt", wrapped);
    EXPECT_EQ(Ok({"unwrap", "wrapped.txt"}), "Dear all,\nthe meeting is moved to Friday.\n");
    EXPECT_EQ(Ok({"unwrap", "--", "-"}, wrapped), Ok({"unwrap", "wrapped.txt"}));
    // The same mail with CR LF: CR LF out, from a file and from a pipe.
    WriteFileBytes(m_dir / "crlf.txt", WithCrLf(ReadFileBytes(m_dir / "mail.txt")));
    const std::string wrappedCrLf = Ok({"wrap", "--columns", "16", "crlf.txt"});
    EXPECT_EQ(wrappedCrLf, WithCrLf(wrapped));
    EXPECT_EQ(Ok({"wrap", "--columns", "16"}, WithCrLf(ReadFileBytes(m_dir / "mail.txt"))), wrappedCrLf);
    WriteFileBytes(m_dir / "wrapped.txt", wrappedCrLf);
    EXPECT_EQ(Ok({"unwrap", "wrapped.txt"}), "Dear all,\r\nthe meeting is moved to Friday.\r\n");
    EXPECT_EQ(Ok({"unwrap"}, wrappedCrLf), Ok({"unwrap", "wrapped.txt"}));
}

TEST_F(CliWrapTest, UnwrapCases) {
    const struct {
        std::string input;
        std::string output;
    } cases[] = {
        {"one\ntwo\n\nthree", "onetwo\nthree"},
        {"a\n\n\nb\n", "a\n\nb"},
        {"a\r\n\r\n\r\nb\r\n", "a\r\n\r\nb"},
        // A mixed text: every line break CR LF.
        {"a\n\n\nb\r\n", "a\r\n\r\nb"},
        {"no breaks at all", "no breaks at all"},
        {"line\r\nends\r\n", "lineends"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ok({"unwrap"}, c.input), c.output) << c.input;
}

// A text of words, runs of spaces, tabs, long words, empty lines and, for
// the double-byte encodings, character pairs.
std::string RandomText(std::mt19937& rng, bool pairs) {
    std::uniform_int_distribution<int> pick(0, 99);
    std::string text;
    const int n = std::uniform_int_distribution<int>(0, 400)(rng);
    while (int(text.size()) < n) {
        const int k = pick(rng);
        if (k < 8)
            text += '\n';
        else if (k < 20)
            text += ' ';
        else if (k < 24)
            text += '\t';
        else if (pairs && k < 44)
            text += std::string(1, char(0xE0 + pick(rng) % 11)) + char(0xA1 + pick(rng) % 92);  // a pair in every CJK encoding
        else
            text += char('a' + pick(rng) % 26);
    }
    return text;
}

TEST_F(CliWrapTest, UnwrapGivesBackWhatWrapWasGiven) {
    std::mt19937 rng(3302);
    const char* const encodings[] = {"latin1", "big5", "gb", "sjis", "ksc", "proprietary", "utf8"};
    for (int round = 0; round < 28; ++round) {
        const std::string encoding = encodings[round % 7];
        // Half the texts with LF alone, half with CR LF: what comes back
        // has the line ends it had.
        const std::string text = round % 2 ? RandomText(rng, round % 7 != 0) : WithCrLf(RandomText(rng, round % 7 != 0));
        const std::string columns = std::to_string(std::uniform_int_distribution<int>(1, 30)(rng));
        const std::string tab = std::to_string(std::uniform_int_distribution<int>(1, 12)(rng));
        const std::string wrapped =
            Ok({"wrap", "--columns", columns, "--tab", tab, "--encoding", encoding}, text);
        EXPECT_GE(wrapped.size(), text.size());
        EXPECT_EQ(Ok({"unwrap", "--encoding", encoding}, wrapped), text)
            << encoding << ", columns " << columns << ", tab " << tab << ": \"" << text << "\"";
    }
}

// rtf2text prints what unrtf --text shows after its header, for Rich Text
// both read the same way; the CR bytes of the source's line ends, which the
// converter passes on and a paste drops, are left out of the comparison.
TEST_F(CliWrapTest, Rtf2TextAgreesWithUnrtf) {
    const std::string files[] = {
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello world\\par Second line\\par}",
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times;}{\\f1 Arial;}}"
        "{\\colortbl;\\red255\\green0\\blue0;}{\\info{\\title My doc}{\\author Me}}"
        "{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1\\pard\\f0\\fs24 The \\b quick\\b0  brown "
        "fox jumps over the lazy dog.\\par\r\n\\pard\\cf1 Second paragraph\\cf0  here.\\par\r\n}",
        "{\\rtf1{\\stylesheet{\\s0 Normal;}}\\pard\\plain Braces \\{ and \\} and a \\\\ too.\\par}",
    };
    int n = 0;
    for (const std::string& rtf : files) {
        const std::string name = "doc" + std::to_string(n++) + ".rtf";
        WriteFileBytes(m_dir / name, rtf);
        const ProcessResult unrtf = RunProcess({"unrtf", "--text", name}, m_dir.path());
        ASSERT_EQ(unrtf.status, 0) << "unrtf is needed for this test: " << unrtf.err;
        const std::size_t rule = unrtf.out.find("-----------------\n");
        ASSERT_NE(rule, std::string::npos) << unrtf.out;
        const std::string shown = unrtf.out.substr(rule + 18);

        std::string got = Ok({"rtf2text", name});
        got.erase(std::remove(got.begin(), got.end(), '\r'), got.end());
        EXPECT_EQ(got, shown) << rtf;
    }
}

TEST_F(CliWrapTest, Rtf2TextCases) {
    const struct {
        std::string rtf;
        std::string text;
    } cases[] = {
        {"{\\rtf1 Hello}", "Hello"},
        {"{\\rtf1 a\\tab b}", "a\tb"},
        {"{\\rtf1 x{\\*\\generator y;}z}", "xz"},
        {"{\\rtf1 \\lquote q\\rquote}", "\x91q\x92"},
        {"{\\rtf1 caf\\'e9}", "caf\xe9"},
        {"{\\rtf1 {\\pict 89504e47}done}", "done"},
        {"{\\rtf1 \\~x\\_y}", " x-y"},
        // What Paste inserts, as Save writes it: the source's CR dropped, LF as CR LF.
        {"{\\rtf1 one\r\ntwo}", "onetwo"},
        {"{\\rtf1 one\\par two\\par}", "one\r\ntwo\r\n"},
        {"{\\rtf1 a\\'01b\\'0dc}", "abc"},
        // A NUL from a hex escape ends what Paste inserts.
        {"{\\rtf1 cut\\'00off}", "cut"},
        {"{\\rtf1 open", "open"},
        // \\u in Western: CP1252 has e acute and the euro sign.
        {"{\\rtf1 caf\\u233?, \\u8364?}", "caf\xe9, \x80"},
        {"Hello", ""},
        // A NUL ends the Rich Text, as on the clipboard.
        {std::string("{\\rtf1 a}\0{\\rtf1 b}", 19), "a"},
    };
    for (const auto& c : cases) {
        WriteFileBytes(m_dir / "in.rtf", c.rtf);
        EXPECT_EQ(Ok({"rtf2text", "in.rtf"}), c.text) << c.rtf;
        EXPECT_EQ(Ok({"rtf2text"}, c.rtf), c.text) << c.rtf;
    }
}

// A \\u character the encoding cannot write keeps the Rich Text's fallback,
// as a paste does, and is named on standard error, never passed over in
// silence; the status stays 0, the text being written as asked.
TEST_F(CliWrapTest, Rtf2TextNamesTheCharactersTheEncodingCannotWrite) {
    const struct {
        std::vector<std::string> args;
        std::string rtf, text, named;
    } cases[] = {
        {{"rtf2text"}, "{\\rtf1 caf\\u233?, \\u8364? \\u20013?}", "caf\xe9, \x80 ?", "\xE4\xB8\xAD"},
        {{"rtf2text", "--encoding", "big5"}, "{\\rtf1 \\u20013? \\u54620?\\u54620?}", "\xA4\xA4 ??",
         "\xED\x95\x9C"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = Tool(c.args, c.rtf);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.text) << c.rtf;
        EXPECT_NE(r.err.find(c.named + " cannot be written in "), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(CliWrapTest, ErrorsGiveOneLineAndStatus2AndWriteNothing) {
    ASSERT_EQ(mkdir((m_dir / "folder").c_str(), 0755), 0);
    WriteFileBytes(m_dir / "in.txt", "some text\n");
    const struct {
        std::vector<std::string> args;
        const char* named;  // a word the line must hold
    } cases[] = {
        {{"wrap", "in.txt"}, "--columns"},
        {{"wrap", "--columns", "0", "in.txt"}, "--columns"},
        {{"wrap", "--columns", "12x", "in.txt"}, "12x"},
        {{"wrap", "--columns", "-3", "in.txt"}, "-3"},
        {{"wrap", "--columns", "40000", "in.txt"}, "40000"},
        {{"wrap", "--columns"}, "--columns"},
        {{"wrap", "--columns", "8", "--tab", "0", "in.txt"}, "--tab"},
        {{"wrap", "--columns", "8", "--tab", "101", "in.txt"}, "101"},
        {{"wrap", "--columns", "8", "--encoding", "utf16", "in.txt"}, "utf16"},
        {{"wrap", "--columns", "8", "--width", "3", "in.txt"}, "--width"},
        {{"wrap", "--columns", "8", "missing.txt"}, "missing.txt"},
        {{"wrap", "--columns", "8", "folder"}, "folder"},
        {{"wrap", "--columns", "8", "in.txt", "in.txt"}, "FILE"},
        {{"unwrap", "--encoding", "ebcdic", "in.txt"}, "ebcdic"},
        {{"unwrap", "--columns", "8", "in.txt"}, "--columns"},
        {{"unwrap", "missing.txt"}, "missing.txt"},
        {{"rtf2text", "missing.rtf"}, "missing.rtf"},
        {{"rtf2text", "-x"}, "-x"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = Tool(c.args, "text on standard input\n");
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + " ";
        EXPECT_EQ(r.status, 2) << shown << r.err;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << r.err;
        EXPECT_EQ(r.err.rfind("vellora-tool", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << shown << ": " << r.err;
        EXPECT_EQ(ListFolder(m_dir.path()), (std::vector<std::string>{"folder", "in.txt"})) << shown;
    }
}

TEST_F(CliWrapTest, HelpListsTheNewCommands) {
    const ProcessResult r = Tool({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* name : {"rtf2text", "wrap --columns N", "unwrap"})
        EXPECT_NE(r.out.find(name), std::string::npos) << name;
    for (const char* command : {"wrap", "unwrap", "rtf2text"}) {
        const ProcessResult h = Tool({command, "--help"});
        EXPECT_EQ(h.status, 0);
        EXPECT_NE(h.out.find("usage"), std::string::npos);
        EXPECT_EQ(h.err, "");
    }
}
}  // namespace
