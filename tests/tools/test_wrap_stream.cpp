// CWrapStream, the one-pass wrap of vellora-tool wrap, against the editor's
// own passes over the same text: File Open's load, the view's wrap to a
// window of cells, Insert CR/LF and Save's line ends (those of the file),
// compared byte for byte
// over random texts in every encoding, at many widths and tab stops, with
// the input cut into pieces of every size.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "document/vellora_doc.h"
#include "framework/files/file.h"
#include "framework/text/dbcs.h"
#include "support/cell_window.h"
#include "tools/wrap_stream.h"
#include "view/vellora_view.h"

namespace {
class CStringFile : public CFile {
public:
    void Write(const void* lpBuf, UINT nCount) override {
        m_bytes.append(static_cast<const char*>(lpBuf), nCount);
    }
    std::string m_bytes;
};

// What the editor saves for the text after File Open, Wrap Text in a window
// of `columns` cells, Insert CR/LF and Save.
std::string EditorWrap(const std::string& text, int encoding, int columns, int tab) {
    CVelloraDoc doc;
    doc.SetEncoding(SHORT(encoding));
    CCellWindow window(columns, 25);
    CVelloraView view;
    view.AttachHost(&window);
    view.SetDocument(&doc);
    view.m_nTabStop = SHORT(tab);
    view.m_bWrap = 1;
    view.OnInitialUpdate();
    {
        CGlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, DWORD(text.size() + 1)));
        if (!text.empty()) {
            CGlobalLock lock(block.get());
            std::memcpy(lock.get(), text.data(), text.size());
        }
        doc.ReplaceTextWithFile(block.get(), DWORD(text.size()));  // the kept bytes, the file's line ends
    }
    view.OnInsertCrlf();
    CStringFile out;
    doc.WriteText(out, doc.m_hText, doc.m_dwLength, TRUE);
    view.SetDocument(nullptr);
    view.AttachHost(nullptr);
    return out.m_bytes;
}

// The stream's output for the text given to it in pieces of `piece` bytes
// (0: pieces of random sizes).
std::string StreamWrap(const std::string& text, int encoding, int columns, int tab, size_t piece,
                       std::mt19937& rng) {
    CWrapStream wrap(encoding, columns, tab,
                     LineEndsOfFile(reinterpret_cast<const BYTE*>(text.data()), DWORD(text.size())));
    std::string out;
    std::vector<BYTE> buf;
    for (size_t at = 0; at < text.size();) {
        size_t n = piece ? piece : std::uniform_int_distribution<size_t>(1, 3000)(rng);
        n = std::min(n, text.size() - at);
        buf.assign(text.begin() + long(at), text.begin() + long(at + n));
        wrap.Put(buf.data(), n, out);
        at += n;
    }
    wrap.Finish(out);
    return out;
}

// Random text of the kinds that decide a break: words and runs of spaces
// and TABs, lines longer than the 1024-byte mark with and without spaces,
// runs of LF, CR bytes (old soft breaks and CR LF ends, which the load
// drops) and other control bytes, high bytes in every pairing (leads,
// trails from both ranges, lone ones), at random lengths; every other
// text has no TAB.
// Under UTF-8 also characters of each kind of cluster, and lines of wide
// ones past the mark.
std::string RandomText(std::mt19937& rng, size_t length, bool tabs, bool utf8 = false) {
    static const char* const kUtf8[] = {
        "\xE4\xB8\xAD", "\xE3\x81\x82", "\xED\x95\x9C", "\xEF\xBC\xA1", "\xC3\xA9", "\xCF\x89",
        "\xCC\x81", "\xE2\x80\x8D", "\xF0\x9F\x91\x8D", "\xF0\x9F\x8F\xBD", "\xF0\x9F\x87\xAF",
        "\xE1\x84\x80", "\xE1\x85\xA1", " \xCC\x81", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",
    };
    std::string s;
    std::uniform_int_distribution<int> kind(0, 99), byte(0, 255), run(1, 12);
    while (s.size() < length) {
        const int k = kind(rng);
        if (utf8 && k >= 71 && k < 93 && byte(rng) % 3 != 0) {
            if (k < 90) {
                for (int i = run(rng); i-- > 0;)
                    s += kUtf8[size_t(byte(rng)) % std::size(kUtf8)];
            } else {
                for (size_t i = size_t(byte(rng)) * 2 + 300; i-- > 0;)
                    s += kUtf8[size_t(byte(rng)) % 4];
            }
        } else if (k < 40) {
            for (int i = run(rng); i-- > 0;)
                s += char('a' + byte(rng) % 26);
        } else if (k < 55) {
            s.append(size_t(run(rng) % 3 + 1), ' ');
        } else if (k < 60) {
            s += tabs ? '\t' : ' ';
        } else if (k < 66) {
            s.append(size_t(run(rng) % 4 + 1), '\n');
        } else if (k < 69) {
            s += '\r';
        } else if (k < 71) {
            s += char(byte(rng) % 32);
        } else if (k < 90) {
            for (int i = run(rng); i-- > 0;) {
                s += char(0x80 + byte(rng) % 128);
                const int t = byte(rng) % 4;
                s += char(t == 0 ? 0x40 + byte(rng) % 0x3F : t == 1 ? 0x20 + byte(rng) % 0x60
                                                                     : 0x80 + byte(rng) % 128);
            }
        } else if (k < 93) {
            // A long word, past the 1024-byte mark now and then.
            const size_t n = size_t(byte(rng)) * 5 + 700;
            for (size_t i = 0; i < n; ++i)
                s += i % 3 == 2 ? char(0xA1 + byte(rng) % 0x5E) : char('a' + byte(rng) % 26);
        } else if (k < 95) {
            s.append(size_t(byte(rng)) * 5 + 800, ' ');
        } else {
            s += char(byte(rng));
        }
    }
    return s;
}

TEST(WrapStream, GivesTheEditorsBytesForRandomTexts) {
    const int encodings[] = {ENC_LATIN1, ENC_BIG5, ENC_GB, ENC_SJIS, ENC_KSC, ENC_PROPRIETARY, ENC_UTF8};
    const int widths[] = {1, 2, 3, 7, 40, 72, 1023, 1024, 1025, 32767};
    const int tabs[] = {1, 3, 8, 100};
    std::mt19937 rng(1313);
    int cases = 0;
    for (int encoding : encodings) {
        for (int columns : widths) {
            for (int tab : tabs) {
                std::string text = RandomText(rng, 1 + rng() % 6000, cases % 2 == 0, encoding == ENC_UTF8);
                // Every fourth text without CR: its line breaks LF alone.
                if (cases % 4 == 1)
                    std::erase(text, '\r');
                const std::string want = EditorWrap(text, encoding, columns, tab);
                const size_t piece = cases % 3 == 0 ? 1 : cases % 3 == 1 ? 7 : 0;
                const std::string got = StreamWrap(text, encoding, columns, tab, piece, rng);
                ++cases;
                if (got == want)
                    continue;
                size_t at = 0;
                while (at < got.size() && at < want.size() && got[at] == want[at])
                    ++at;
                FAIL() << "encoding " << encoding << ", " << columns << " columns, tab " << tab
                       << ", pieces of " << piece << ": " << text.size() << " bytes in, "
                       << want.size() << " expected, " << got.size() << " given, first "
                       << "difference at byte " << at;
            }
        }
    }
}

// Hand-worked lines of the rule, at 10 columns (unless a row says), tab 4,
// Big5. The stream and the view share the line breaker, so these rows, not
// the comparison above, are what hold that breaker to the rule.
TEST(WrapStream, HandWorkedCases) {
    struct Case {
        const char* name;
        std::string in, out;
        int columns = 10;
    } cases[] = {
        {"fitsWhole", "abc def", "abc def"},
        {"breaksAfterTheLastSpace", "aaaa bbbb cccc", "aaaa bbbb \r\ncccc"},
        {"spacesStandPastTheEdge", "aaaaaaaaaa   b", "aaaaaaaaaa   \r\nb"},
        {"aWordWithoutSpaceIsCut", "abcdefghijkl", "abcdefghij\r\nkl"},
        {"firstLfOfARunDoubled", "a\n\n\nb\r\n", "a\r\n\r\n\r\n\r\nb\r\n\r\n"},
        {"leadingLfDoubled", "\r\nx", "\r\n\r\nx"},
        // Line breaks of LF alone are written so, the soft ones made hard too.
        {"lfAloneStaysLfAlone", "a\n\nbbbb cccc dddd", "a\n\n\nbbbb cccc \ndddd"},
        {"crAndControlsDropped", "a\r\x01\x1F\n\r\nb\x7F", "a\r\n\r\n\r\nb\x7F"},
        {"breaksAfterATab", "ab\tcdefghi", "ab\t\r\ncdefghi"},
        {"pairNotSplit", "abcdefghi\xA4\xA4z", "abcdefghi\r\n\xA4\xA4z"},
        {"breakAfterAPair", "abcd\xA4\xA4" "efghij", "abcd\xA4\xA4\r\nefghij"},
        // A pair that does not fit goes to the next line whole, even with a
        // space earlier on the line; so it does after a TAB.
        {"pairBreaksInFrontOfItself", "ab cdefgh\xA4\xA4x", "ab cdefgh\r\n\xA4\xA4x"},
        {"pairAfterATabBreaksInFrontOfItself", "a\tb cdef\xA4\xA4", "a\tb cdef\r\n\xA4\xA4"},
        // Without a width, only the 1024-byte mark breaks: spaces run past
        // it, and the break stands at the mark, not after the last space.
        {"spacesPastTheMarkBreakAtIt", std::string(1020, 'a') + std::string(10, ' ') + "b",
         std::string(1020, 'a') + "    \r\n      b", 32767},
        {"aWordAtTheMarkBreaksAfterTheSpace", std::string(1022, 'a') + " " + std::string(10, 'b'),
         std::string(1022, 'a') + " \r\n" + std::string(10, 'b'), 32767},
    };
    for (const Case& c : cases) {
        CWrapStream wrap(ENC_BIG5, c.columns, 4,
                         LineEndsOfFile(reinterpret_cast<const BYTE*>(c.in.data()), DWORD(c.in.size())));
        std::string out;
        std::string in = c.in;
        wrap.Put(reinterpret_cast<BYTE*>(in.data()), in.size(), out);
        wrap.Finish(out);
        EXPECT_EQ(out, c.out) << c.name;
        EXPECT_EQ(EditorWrap(c.in, ENC_BIG5, c.columns, 4), c.out) << c.name << " (editor)";
    }
}
}  // namespace
