// Rich Text to plain text: known inputs, and hostile or random inputs run in
// memory that ends at an inaccessible page, so that reading past the NUL or
// writing past the counted size faults at once.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "doc_test_support.h"
#include "document/rtf_to_text.h"

namespace {

// n usable bytes directly in front of a page that cannot be touched.
class GuardedBytes {
public:
    explicit GuardedBytes(size_t n) : m_size(n) {
        size_t page = size_t(::sysconf(_SC_PAGESIZE));
        m_total = (n + page - 1) / page * page + page;
        void* base = ::mmap(nullptr, m_total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                            -1, 0);
        EXPECT_NE(base, MAP_FAILED);
        m_base = static_cast<char*>(base);
        ::mprotect(m_base + m_total - page, page, PROT_NONE);
        m_data = m_base + (m_total - page - n);
    }
    ~GuardedBytes() { ::munmap(m_base, m_total); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    char* data() { return m_data; }
    size_t size() const { return m_size; }

private:
    size_t m_size, m_total;
    char* m_base;
    char* m_data;
};

// Runs both passes with guarded input and output; returns the text written
// (without the terminating NUL) and checks that the two runs agree.
std::string Convert(const std::string& rtf, int nEncoding = ENC_LATIN1) {
    GuardedBytes in(rtf.size() + 1);
    std::memcpy(in.data(), rtf.c_str(), rtf.size() + 1);
    DWORD counted = RtfToText(in.data(), nullptr, nEncoding);
    EXPECT_GE(counted, 1u);
    EXPECT_LE(counted, 2 * rtf.size() + 2);
    GuardedBytes out(counted);
    std::memset(out.data(), 0x55, counted);
    DWORD written = RtfToText(in.data(), out.data(), nEncoding);
    EXPECT_EQ(written, counted);
    EXPECT_EQ(out.data()[counted - 1], '\0');
    return std::string(out.data(), counted - 1);
}

struct RtfCase {
    const char* name;
    std::string rtf;
    std::string text;
};

class RtfCases : public ::testing::TestWithParam<RtfCase> {};

TEST_P(RtfCases, Converts) { EXPECT_EQ(Convert(GetParam().rtf), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Known, RtfCases,
    ::testing::Values(
        RtfCase{"Plain", R"({\rtf1 Hello})", "Hello"},
        RtfCase{"FontTableSkipped", R"({\rtf1{\fonttbl{\f0 Arial;}}Hi\par there})", "Hi\nthere"},
        RtfCase{"TabConsumesSpace", R"({\rtf1 a\tab b})", "a\tb"},
        RtfCase{"IgnorableGroup", R"({\rtf1 x{\*\generator y;}z})", "xz"},
        RtfCase{"Quotes", R"({\rtf1 \lquote q\rquote})", "\x91q\x92"},
        RtfCase{"AllQuoteWords",
                R"({\rtf1 \ldblquote\rdblquote\bullet\endash\emdash})", "\x93\x94\x95\x96\x97"},
        RtfCase{"HexEscape", R"({\rtf1 caf\'e9})", "caf\xe9"},
        RtfCase{"HexUpperCase", R"({\rtf1 \'E4\'0A})", "\xe4\n"},
        RtfCase{"HexSkipsNonDigit", R"({\rtf1 \'4x1})", "A"},
        RtfCase{"FormattingDropped", R"({\rtf1 \b bold\b0 !})", "bold!"},
        RtfCase{"NotRichText", "Hello", ""},
        RtfCase{"Picture", R"({\rtf1 {\pict 89504e47}done})", "done"},
        RtfCase{"ParThenPard", R"({\rtf1 A\par\pard B})", "A\nB"},
        RtfCase{"Symbols", R"({\rtf1 \~x\_y})", " x-y"},
        RtfCase{"DroppedSymbols", R"({\rtf1 a\|b\-c\:d})", "abcd"},
        RtfCase{"EscapedSpecials", R"({\rtf1 \\ \{\}})", "\\ {}"},
        RtfCase{"EscapedOthers", "{\\rtf1 \\A\\1\\ \\\n}", "A1 \n"},
        RtfCase{"CrLfInSource", "{\\rtf1 a\r\nb}", "a\rb"},
        RtfCase{"UnknownGroupKeepsText", R"({\rtf1 {\header H}x})", "Hx"},
        RtfCase{"InfoAndStyles", R"({\rtf1{\info{\title T}}{\stylesheet{\s0 N;}}{\colortbl;}ok})",
                "ok"},
        RtfCase{"ObjectSkipped", R"({\rtf1 {\object {\objdata 0102}}end})", "end"},
        RtfCase{"ByteWordsInEveryDestination", R"(x\par y)", "\n"},
        RtfCase{"BinSkipsCountAfterSpace", R"({\rtf1 a\bin3 {}\!})", "a!"},
        RtfCase{"BinZeroSkipsOne", R"({\rtf1 \bin0 xyz})", "yz"},
        RtfCase{"BinNegativeSkipsOne", R"({\rtf1 \bin-5 xyz})", "yz"},
        RtfCase{"BinEndedByOtherKeepsText", R"({\rtf1 \bin3xabc})", "xabc"},
        RtfCase{"NegativeParameter", R"({\rtf1 \li-720 a})", "a"},
        RtfCase{"UnclosedGroupOutputsNul", R"({\rtf1 Hello)", std::string("Hello\0", 6)},
        RtfCase{"ExtraClosingBraces", R"({\rtf1 a}}} b)", "a"},
        // A backslash in front of the final NUL makes a control symbol of the
        // NUL: it produces nothing, and the scan still ends there.
        RtfCase{"BackslashBeforeTheFinalNul", R"({\rtf1 ab\)", "ab"},
        // A parameter keeps 255 digits: the 255th is still part of the count,
        // the 256th is dropped (leaving 255 zeros, a count of 0, one byte).
        RtfCase{"BinWith255Digits", "{\\rtf1 \\bin" + std::string(254, '0') + "3 abcdef}", "def"},
        RtfCase{"BinDigitsBeyond255Dropped", "{\\rtf1 \\bin" + std::string(255, '0') + "3 abcdef}",
                "bcdef"},
        RtfCase{"EmptyInput", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtfToText, NestingBeyondTheStackLosesDestinations) {
    std::string rtf = "{\\rtf1 " + std::string(2000, '{') + "x" + std::string(2000, '}') + "y}";
    // 1024 entries hold the outer 0 and then 1; the deeper pushes are lost,
    // so the pops run the stack empty early and the text after them drops.
    EXPECT_EQ(Convert(rtf), "x");
}

TEST(RtfToText, EachRunStartsWithAnEmptyStack) {
    Convert(std::string(5000, '{'));
    EXPECT_EQ(Convert(R"({\rtf1 a}b)"), "a");
    // A destination left on the stack from before would let this text out.
    PushDestination(1);
    EXPECT_EQ(Convert("}abc"), "");
}

TEST(RtfToText, GroupStackHolds1024Entries) {
    RtfToText("", nullptr);  // empties the stack
    for (int i = 0; i < 1100; ++i)
        PushDestination(WORD(i % 9));
    for (int i = 1023; i >= 0; --i)
        ASSERT_EQ(PopDestination(), WORD(i % 9));
    EXPECT_EQ(PopDestination(), 0);
}

TEST(RtfToText, NullInputGivesEmptyText) {
    char out[1] = {'x'};
    EXPECT_EQ(RtfToText(nullptr, nullptr), 1u);
    EXPECT_EQ(RtfToText(nullptr, out), 1u);
    EXPECT_EQ(out[0], '\0');
}

// \uN characters: in the main text a character the encoding's common code
// page holds goes out as its bytes and its fallback (\ucN units, 1 unless
// said) is dropped; one it lacks leaves the fallback as if \u were unknown.
// Expected bytes are the code pages' own (中 A4A4 and 文 A4E5 in Big5).
struct UnicodeCase {
    const char* name;
    int enc;
    std::string rtf;
    std::string text;
};

class RtfUnicode : public ::testing::TestWithParam<UnicodeCase> {};

TEST_P(RtfUnicode, Converts) {
    EXPECT_EQ(Convert(GetParam().rtf, GetParam().enc), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfUnicode,
    ::testing::Values(
        UnicodeCase{"Big5Han", ENC_BIG5, R"({\rtf1 \u20013?\u25991?})", "\xA4\xA4\xA4\xE5"},
        UnicodeCase{"GbHan", ENC_GB, R"({\rtf1 \u20013?})", "\xD6\xD0"},
        UnicodeCase{"SjisHan", ENC_SJIS, R"({\rtf1 \u26085?})", "\x93\xFA"},
        UnicodeCase{"KscNegativeValue", ENC_KSC, R"({\rtf1 \u-10916?})", "\xC7\xD1"},
        UnicodeCase{"Big5NegativeValue", ENC_BIG5, R"({\rtf1 \u-255?})", "\xA1\x49"},
        UnicodeCase{"WesternLetters", ENC_LATIN1, R"({\rtf1 caf\u233?, \u8364?})", "caf\xE9, \x80"},
        UnicodeCase{"NoFormKeepsFallback", ENC_BIG5, R"({\rtf1 caf\u-10916e!})", "cafe!"},
        UnicodeCase{"HanInWestern", ENC_LATIN1, R"({\rtf1 \u20013?})", "?"},
        UnicodeCase{"HalfWidthKatakanaHasNoForm", ENC_SJIS, R"({\rtf1 \u-143?})", "?"},
        UnicodeCase{"SkipCountZero", ENC_BIG5, R"({\rtf1\uc0 \u20013 x})", "\xA4\xA4x"},
        UnicodeCase{"NegativeSkipCountIsZero", ENC_BIG5, R"({\rtf1\uc-1 \u20013?})",
                    "\xA4\xA4?"},
        UnicodeCase{"HexEscapesCountOneEach", ENC_BIG5, R"({\rtf1\uc2 \u20013\'a4\'a4 x})",
                    "\xA4\xA4 x"},
        UnicodeCase{"ControlWordCountsOne", ENC_BIG5, R"({\rtf1 \u8220\ldblquote x})",
                    "\xA1\xA7x"},
        UnicodeCase{"EscapedCharacterCountsOne", ENC_BIG5, R"({\rtf1 \u20013\{x})", "\xA4\xA4x"},
        UnicodeCase{"LargeSkipCountEndsAtTheGroup", ENC_BIG5,
                    R"({\rtf1 {\uc1000 \u20013 abc\par def}ghi})", "\xA4\xA4ghi"},
        UnicodeCase{"BraceEndsTheFallback", ENC_BIG5, R"({\rtf1\uc3 \u20013?{x}})", "\xA4\xA4x"},
        UnicodeCase{"SkipCountKeptPerGroup", ENC_BIG5, R"({\rtf1 {\uc2 \u20013??}\u25991?x})",
                    "\xA4\xA4\xA4\xE5x"},
        UnicodeCase{"LineEndsAreNoUnits", ENC_BIG5, "{\\rtf1 \\u20013\n?x}", "\xA4\xA4x"},
        UnicodeCase{"SurrogatePairWithoutFormKeepsBoth", ENC_BIG5,
                    R"({\rtf1 \u55357?\u56832?.})", "??."},
        UnicodeCase{"HighSurrogateAlone", ENC_BIG5, R"({\rtf1 \u55357?a})", "?a"},
        UnicodeCase{"LowSurrogateAlone", ENC_BIG5, R"({\rtf1 \u56832?z})", "?z"},
        UnicodeCase{"AboveRange", ENC_LATIN1, R"({\rtf1 \u65536?})", "?"},
        UnicodeCase{"BelowRange", ENC_LATIN1, R"({\rtf1 \u-32769?})", "?"},
        UnicodeCase{"HugeValue", ENC_LATIN1, "{\\rtf1 \\u" + std::string(40, '9') + "?}", "?"},
        UnicodeCase{"NulHasNoForm", ENC_LATIN1, R"({\rtf1 \u0?x})", "?x"},
        UnicodeCase{"WithoutParameter", ENC_BIG5, R"({\rtf1 \u x})", "x"},
        UnicodeCase{"UnderlineIsNotU", ENC_BIG5, R"({\rtf1 \ul x\ulnone})", "x"},
        UnicodeCase{"AtTheEndOfInput", ENC_BIG5, R"({\rtf1 \u20013)", std::string("\xA4\xA4\0", 3)},
        UnicodeCase{"InsideAnIgnorableGroup", ENC_BIG5, R"({\rtf1 {\*\foo \u20013?}x})", "x"},
        // Outside the main text \u changes nothing: the fallback's byte word
        // goes out, as every byte word does in any destination.
        UnicodeCase{"InsideTheFontTable", ENC_BIG5, R"({\rtf1 {\fonttbl \u20013\ldblquote}x})",
                    "\x93x"}),
    [](const auto& info) { return std::string(info.param.name); });

// Inputs made to break a scanner: each is converted with guarded memory;
// Convert checks that both runs agree and stay inside their bytes.
struct HostileCase {
    const char* name;
    std::string rtf;
};

class HostileRtf : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileRtf, StaysInBoundsAndAgrees) { Convert(GetParam().rtf); }

INSTANTIATE_TEST_SUITE_P(
    Hostile, HostileRtf,
    ::testing::Values(
        HostileCase{"TenThousandGroups", "{\\rtf1 " + std::string(10000, '{') + "deep"},
        HostileCase{"TenThousandClosings", std::string(10000, '}') + "{\\rtf1 x"},
        HostileCase{"LongControlWord", "{\\rtf1 \\" + std::string(100000, 'p') + " x}"},
        HostileCase{"LongWordAtEnd", "{\\rtf1 \\" + std::string(100000, 'q')},
        HostileCase{"LongParameter", "{\\rtf1 \\li" + std::string(100000, '9') + " x}"},
        HostileCase{"HugeBin", "{\\rtf1 \\bin99999999999999 abc}"},
        HostileCase{"BinWrapsToMinimum", "{\\rtf1 \\bin2147483648 abc}"},
        HostileCase{"BinNegativeMinimum", "{\\rtf1 \\bin-2147483648 abc}"},
        HostileCase{"HugeNegativeBin", "{\\rtf1 \\bin-99999999999999999 abc}"},
        HostileCase{"BinLongDigits", "{\\rtf1 \\bin" + std::string(300, '7') + " abc}"},
        HostileCase{"BinAtEnd", "{\\rtf1 \\bin5"},
        HostileCase{"TruncatedHex", "{\\rtf1 \\'4"},
        HostileCase{"TruncatedHexNoDigit", "{\\rtf1 \\'"},
        HostileCase{"BackslashAtEnd", "{\\rtf1 \\"},
        HostileCase{"MinusAtEnd", "{\\rtf1 \\li-"},
        HostileCase{"OnlyBackslashes", std::string(5000, '\\')},
        HostileCase{"OnlyHexEscapes", "{\\rtf1 " + [] {
                        std::string s;
                        for (int i = 0; i < 3000; ++i)
                            s += "\\'ff";
                        return s;
                    }()},
        HostileCase{"ByteWordsEverywhere", [] {
                        std::string s;
                        for (int i = 0; i < 3000; ++i)
                            s += "\\par}";
                        return s;
                    }()},
        HostileCase{"HighBytes", "{\\rtf1 \x80\xff\x01\x1f\\\xff\\'\xff\xfe}"},
        HostileCase{"ManyHighSurrogates", "{\\rtf1\\uc0 " + [] {
                        std::string s;
                        for (int i = 0; i < 3000; ++i)
                            s += "\\u55357";
                        return s;
                    }()},
        HostileCase{"HugeSkipCount", "{\\rtf1\\uc99999999999 \\u20013 " + std::string(3000, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

class RandomRtf : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomRtf, BothRunsAgree) {
    std::mt19937 rng(GetParam());
    const std::string pieces[] = {"{",    "}",     "\\",     "\\rtf1 ", "\\par", "\\bin",
                                  "\\'",  "-",     " ",      "7",       "a",     "\\*",
                                  "\\~",  "f",     "\r\n",   "\\pict",  "\\fonttbl", "9",
                                  "\\tab", "\x93", "\\'e9", "\\bin-", "\\u20013", "\\u-",
                                  "\\uc", "\\u55357", "\\u56832"};
    for (int round = 0; round < 200; ++round) {
        std::string rtf;
        int n = int(rng() % 60);
        for (int i = 0; i < n; ++i) {
            if (rng() % 4 == 0)
                rtf += char(1 + rng() % 255);
            else
                rtf += pieces[rng() % (sizeof pieces / sizeof pieces[0])];
        }
        SCOPED_TRACE(rtf);
        Convert(rtf);
        Convert(rtf, ENC_BIG5);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomRtf, ::testing::Values(11u, 12u, 13u, 14u, 99u, 31337u));

class PasteRichTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        MemTest::Reset();
        view.SetDocument(&doc);
    }
    void TearDown() override { MemTest::Reset(); }
    CVelloraDoc doc;
    CRecordingView view;
};

TEST_F(PasteRichTextTest, InsertsPlainTextAtCaret) {
    doc.InsertText("[]");
    doc.m_dwCaret = 1;
    view.hints.clear();
    long live = MemTest::LiveBlocks();
    doc.PasteRichText("{\\rtf1 one\\par two\r\n\\'e9}");
    // The CR of the source's CR LF pair is dropped by the insertion.
    EXPECT_EQ(TextOf(doc), "[one\ntwo\xe9]");
    EXPECT_EQ(doc.m_dwCaret, 9u);
    EXPECT_EQ(doc.m_dwCaretLine, 1u);
    EXPECT_EQ(view.Numbers(), (std::vector<LPARAM>{1, 3, 5}));
    EXPECT_EQ(MemTest::LiveBlocks(), live);  // the conversion block is freed
}

TEST_F(PasteRichTextTest, UnclosedInputStopsAtTheNul) {
    doc.PasteRichText("{\\rtf1 tail");
    EXPECT_EQ(TextOf(doc), "tail");
}

TEST_F(PasteRichTextTest, NothingWhenTheBlockCannotBeHad) {
    doc.InsertText("keep");
    view.hints.clear();
    doc.SetModifiedFlag(FALSE);
    MemTest::FailNth(1);
    doc.PasteRichText("{\\rtf1 more}");
    EXPECT_EQ(TextOf(doc), "keep");
    EXPECT_TRUE(view.hints.empty());
    EXPECT_FALSE(doc.IsModified());
}

// The converter fed in pieces, cut at every offset and at random, gives
// what it gives for the whole text: control words, parameters, hex
// escapes, \uN characters with their fallbacks and surrogate halves, \bin
// counts and plain runs cut anywhere, and a NUL in the input ends the text.
TEST(RtfStream, PiecesCutAnywhereGiveTheWholeTextsOutput) {
    const std::string texts[] = {
        R"({\rtf1\ansi{\fonttbl{\f0 Courier;}}\pard Plain text \'a4\'e5 and {\b bold}\tab x\par)"
        R"(\bin3 {}\ y\~z\lquote q\rquote{\*\bkmk hidden} \u20013?\uc2\u20013xy \u-10179?\u-8704? end})",
        std::string("{\\rtf1 before") + '\0' + "after}",
        R"({\rtf1 a\bin-2 bc\bin12345678901 rest\'4 x\'zz\wordwithaverylongname123 y\uc0\u55357 z})",
    };
    std::mt19937 rng(37);
    for (int nEncoding : {ENC_LATIN1, ENC_BIG5}) {
        for (const std::string& rtf : texts) {
            const DWORD n = DWORD(rtf.size());
            std::string whole(RtfToText(rtf.c_str(), nullptr, nEncoding), '\0');
            RtfToText(rtf.c_str(), whole.data(), nEncoding);
            whole.pop_back();  // the terminating NUL
            EXPECT_NE(whole, "");
            const BYTE* bytes = reinterpret_cast<const BYTE*>(rtf.data());
            auto pieces = [&](std::vector<DWORD> cuts) {
                cuts.push_back(n);
                CRtfStream stream(nEncoding);
                std::string out;
                DWORD from = 0;
                for (DWORD to : cuts) {
                    std::string buf(2 * (to - from) + 64, '\0');
                    out.append(buf.data(), stream.Convert(bytes + from, to - from, buf.data()));
                    from = to;
                }
                char last[64];
                out.append(last, stream.End(last));
                // The whole-text run stops at the first NUL of its input.
                const size_t nul = out.find('\0');
                return nul == std::string::npos ? out : out.substr(0, nul);
            };
            const size_t nul = whole.find('\0');
            const std::string expected = nul == std::string::npos ? whole : whole.substr(0, nul);
            for (DWORD cut = 0; cut <= n; ++cut)
                EXPECT_EQ(pieces({cut}), expected) << "cut at " << cut;
            for (int round = 0; round < 30; ++round) {
                std::vector<DWORD> cuts;
                for (DWORD at = DWORD(rng() % 3); at < n; at += DWORD(rng() % 6))
                    cuts.push_back(at);
                EXPECT_EQ(pieces(cuts), expected) << "round " << round;
            }
        }
    }
}
}  // namespace
