// Replacing a selection (typing, Paste, Rich Text Paste, UUENCODE of the
// selection) removes the selected bytes and then inserts. The memory for the
// new bytes is had before the selected ones go, so that a failure leaves the
// selection as it was and a success gives exactly what removing and then
// inserting gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "document/rtf_to_text.h"
#include "fault/alloc_faults.h"
#include "framework/base/memory.h"
#include "framework/window/clipboard.h"
#include "res/resource.h"
#include "tools/uuencode_buffer.h"
#include "view_fixture.h"

namespace {

std::string WithoutCr(std::string s) {
    std::erase(s, '\r');
    return s;
}

// The bytes InsertText keeps.
std::string Kept(const std::string& s) {
    std::string out;
    for (char c : s)
        if (BYTE(c) >= 0x20 || c == '\t' || c == '\n')
            out += c;
    return out;
}

std::string RtfText(const std::string& rtf) {
    std::vector<char> out(RtfToText(rtf.c_str(), nullptr));
    RtfToText(rtf.c_str(), out.data());
    return std::string(out.data());
}

enum class Kind { Type, Paste, RichPaste, Uuencode };

struct Replacement {
    Kind kind;
    std::string bytes;  // the clipboard bytes (Paste, RichPaste)
    BYTE ch = 0;        // the typed character and its repeat count (Type)
    UINT count = 0;
};

const char* const kEncodeName = "sel.txt";

// What the command puts in place of the selected bytes (given without CR).
std::string Inserted(const Replacement& r, const std::string& selected) {
    switch (r.kind) {
    case Kind::Type:
        return std::string(r.count, char(r.ch == '\r' ? '\n' : r.ch));
    case Kind::Paste:
        return Kept(r.bytes);
    case Kind::RichPaste:
        return Kept(RtfText(r.bytes));
    case Kind::Uuencode: {
        // The saved form of the selection: LF as CR LF.
        std::string saved;
        for (char c : selected) {
            if (c == '\n')
                saved += '\r';
            saved += c;
        }
        DWORD length = 0;
        HGLOBAL h = UuencodeBuffer(reinterpret_cast<const BYTE*>(saved.data()), DWORD(saved.size()),
                                   kEncodeName, &length);
        std::string encoded(reinterpret_cast<const char*>(GlobalLock(h)), length);
        GlobalUnlock(h);
        GlobalFree(h);
        return encoded;
    }
    }
    return {};
}

void Prepare(CViewHarness& h, const Replacement& r) {
    if (r.kind == Kind::Paste) {
        ASSERT_TRUE(h.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, r.bytes + '\0'));
    } else if (r.kind == Kind::RichPaste) {
        ASSERT_TRUE(h.m_platform.m_clipboard.PutFromOtherProgram(h.m_view.m_cfRichText, r.bytes + '\0'));
    } else if (r.kind == Kind::Uuencode) {
        h.m_platform.m_dialogs.QueueAttempt({{IDC_FILENAME, kEncodeName}});
    }
}

void Replace(CViewHarness& h, const Replacement& r) {
    if (r.kind == Kind::Type)
        h.Wnd().Char(r.ch, r.count);
    else
        h.m_view.OnCmdMsg(r.kind == Kind::Uuencode ? ID_UUENCODE_DOC : ID_EDIT_PASTE, nullptr);
}

// The block made exactly as large as the text, as after a load: the next
// byte that does not replace a removed one needs memory.
void NoSpareRoom(CVelloraDoc& doc) {
    HGLOBAL h = GlobalReAlloc(doc.m_hText, doc.m_dwLength, GMEM_MOVEABLE);
    ASSERT_NE(h, nullptr);
    doc.m_hText = h;
    doc.m_dwCapacity = doc.m_dwLength;
}

std::string RandomLetters(std::mt19937& rng, size_t n) {
    static const char kChars[] = "abcdefghij klmnop qrstuvwxyz ";
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += kChars[rng() % (sizeof kChars - 1)];
    return s;
}

Replacement RandomReplacement(std::mt19937& rng, DWORD dwSelected) {
    switch (rng() % 4) {
    case 0: {
        // More bytes than were selected, so that the text grows.
        const BYTE chars[] = {'x', ' ', '\t', '\r', 0xE9};
        return Replacement{Kind::Type, {}, chars[rng() % sizeof chars], UINT(dwSelected + 1 + rng() % 8)};
    }
    case 1:
        return Replacement{Kind::Paste,
                           RandomLetters(rng, 1 + rng() % 60) + "\r\n" + RandomLetters(rng, rng() % 30), 0, 0};
    case 2:
        return Replacement{Kind::RichPaste, "{\\rtf1{\\fonttbl{\\f0 A;}}" + RandomLetters(rng, 1 + rng() % 40) +
                                                "\\par " + RandomLetters(rng, rng() % 40) + "}",
                           0, 0};
    default:
        return Replacement{Kind::Uuencode, {}, 0, 0};
    }
}

// Every allocation the replacement reaches made to fail in turn, in a
// wrapping window and with no spare room behind the text: either nothing
// changes, or the selected bytes are replaced whole (a re-wrap that runs
// short of room afterwards changes only soft breaks). No byte the user wrote
// is lost either way.
class ReplaceUnderFaults : public ::testing::TestWithParam<unsigned> {};

TEST_P(ReplaceUnderFaults, NoByteIsLost) {
    std::mt19937 rng(GetParam());
    for (int round = 0; round < 6; ++round) {
        const std::string file = RandomText(rng, ENC_LATIN1, 150 + rng() % 250);
        ViewOptions options;
        options.cx = 120;
        options.cy = 96;
        options.wrap = 1;
        // The layout of the loaded file fixes the offsets of the selection.
        DWORD dwAnchor = 0, dwCaret = 0;
        std::string before, selected, model;
        {
            CViewHarness probe(options);
            probe.Load(file);
            const std::string raw = probe.Text();
            dwAnchor = DWORD(rng() % raw.size());
            dwCaret = std::min<DWORD>(DWORD(raw.size()), dwAnchor + 1 + DWORD(rng() % 60));
            if (rng() % 2)
                std::swap(dwAnchor, dwCaret);
            const DWORD lo = std::min(dwAnchor, dwCaret), hi = std::max(dwAnchor, dwCaret);
            before = WithoutCr(raw);
            selected = WithoutCr(raw.substr(lo, hi - lo));
        }
        const DWORD lo = std::min(dwAnchor, dwCaret), hi = std::max(dwAnchor, dwCaret);
        const Replacement r = RandomReplacement(rng, hi - lo);

        long n = 0;
        for (long k = 0; k <= n; ++k) {
            SCOPED_TRACE("seed " + std::to_string(GetParam()) + ", round " + std::to_string(round) +
                         ", kind " + std::to_string(int(r.kind)) + ", allocation " + std::to_string(k) +
                         " of " + std::to_string(n) + " fails");
            CViewHarness h(options);
            h.Load(file);
            NoSpareRoom(h.m_doc);
            const std::string raw = h.Text();
            model = WithoutCr(raw.substr(0, lo)) + Inserted(r, selected) + WithoutCr(raw.substr(hi));
            h.Select(dwAnchor, dwCaret);
            Prepare(h, r);
            h.Paint();
            const long live = MemTest::LiveBlocks();
            AllocFault fault(k);
            Replace(h, r);
            const long attempts = fault.Disarm();
            if (k == 0)
                n = attempts;
            EXPECT_TRUE(h.InvariantsHold());
            EXPECT_TRUE(h.ScreenMatchesFreshPaint());
            EXPECT_TRUE(h.CaretMatches());
            const std::string after = WithoutCr(h.Text());
            if (after == before && model != before) {
                EXPECT_TRUE(fault.Failed()) << "nothing replaced although memory was there";
                EXPECT_TRUE(h.m_view.m_bSelection) << "the selection stays";
                EXPECT_FALSE(h.m_doc.IsModified());
                EXPECT_EQ(MemTest::LiveBlocks(), live) << "no block kept by a replacement that failed";
            } else {
                EXPECT_EQ(after, model) << "the selected bytes are replaced whole or not at all";
            }
        }
        EXPECT_GE(n, 1) << "the replacement reaches no allocation";
    }
}

// Select All on an empty document leaves an active, empty selection and no
// block. Typing there makes the block before it ends the selection.
TEST(ReplaceEmptySelection, TypingIntoAnEmptyDocumentWithoutMemory) {
    for (long k : {0L, 1L}) {
        CViewHarness h;
        h.m_doc.OnNewDocument();
        h.m_view.OnEditSelectAll();
        ASSERT_TRUE(h.m_view.m_bSelection);
        ASSERT_EQ(h.m_doc.m_hText, nullptr);
        AllocFault fault(k);
        h.Wnd().Char('a', 3);
        EXPECT_EQ(fault.Disarm(), 1);
        EXPECT_EQ(h.Text(), k ? "" : "aaa");
        EXPECT_EQ(bool(h.m_view.m_bSelection), k == 1);
        EXPECT_EQ(h.m_doc.m_hText == nullptr, k == 1);
        EXPECT_EQ(h.m_doc.m_dwCapacity, k ? 0u : 512u);
        EXPECT_EQ(bool(h.m_doc.IsModified()), k == 0);
        EXPECT_TRUE(h.ScreenMatchesFreshPaint());
        EXPECT_TRUE(h.CaretMatches());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReplaceUnderFaults, ::testing::Values(1u, 2u, 3u, 7u, 42u, 99u, 2024u, 31337u));

// With memory there, the result is exactly that of removing the selection
// and then inserting, as two steps on a twin view: text, caret, lines,
// screen and, in a view that does not wrap, the capacity too.
struct TwinCase {
    const char* name;
    const char* text;
    DWORD room;  // spare capacity behind the text
    DWORD anchor, caret;
    Replacement replacement;
    SHORT wrap;
};

class ReplaceLikeDeleteThenInsert : public ::testing::TestWithParam<TwinCase> {};

// The state a replacement leaves. (One harness at a time: the platform
// that was made last serves the clipboard.)
struct Outcome {
    std::string text;
    DWORD caret, caretLine, lineCount, capacity, capacityBefore;
    BOOL selection, modified;
    long attempts;
    CPixelImage image;
};

Outcome Replaced(const TwinCase& c, bool bTwoSteps) {
    const Replacement& r = c.replacement;
    ViewOptions options;
    options.cx = 160;
    options.cy = 96;
    options.wrap = c.wrap;
    CViewHarness h(options);
    h.m_doc.OnNewDocument();
    h.Load(c.text);
    // Spare room as typing leaves it: the block larger than the text.
    h.SetRawText(h.Text(), 0, h.m_doc.m_dwLength + c.room);
    h.Select(c.anchor, c.caret);
    h.Paint();
    const DWORD capacityBefore = h.m_doc.m_dwCapacity;
    if (!bTwoSteps)
        Prepare(h, r);
    MemTest::Reset();
    if (!bTwoSteps) {
        Replace(h, r);
    } else {
        h.m_view.ClearSelection();
        h.m_doc.DeleteTo(h.m_view.m_dwAnchor);
        const std::string inserted = Inserted(r, "");
        if (r.kind == Kind::Type)
            h.m_doc.InsertChars(BYTE(inserted[0]), WORD(r.count));
        else
            h.m_doc.InsertText(inserted.c_str());
    }
    const long attempts = MemTest::Attempts();
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(h.InvariantsHold());
    return Outcome{h.Text(),
                   h.m_doc.m_dwCaret,
                   h.m_doc.m_dwCaretLine,
                   h.m_doc.m_dwLineCount,
                   h.m_doc.m_dwCapacity,
                   capacityBefore,
                   h.m_view.m_bSelection,
                   h.m_doc.IsModified(),
                   attempts,
                   h.Wnd().GetImage()};
}

TEST_P(ReplaceLikeDeleteThenInsert, SameResult) {
    const TwinCase& c = GetParam();
    const Outcome a = Replaced(c, false);
    const Outcome b = Replaced(c, true);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.caret, b.caret);
    EXPECT_EQ(a.caretLine, b.caretLine);
    EXPECT_EQ(a.lineCount, b.lineCount);
    EXPECT_EQ(a.selection, b.selection);
    EXPECT_TRUE(a.modified);
    EXPECT_TRUE(a.image == b.image) << "the screens differ";
    if (c.wrap == 0) {
        if (c.replacement.kind == Kind::Type) {
            // Typing grows in 512-byte steps, from the same capacity.
            EXPECT_EQ(a.capacity, b.capacity);
        } else {
            // A paste over a selection grows by exactly the kept bytes, once.
            EXPECT_EQ(a.capacity, a.capacityBefore + Inserted(c.replacement, "").size());
            EXPECT_EQ(a.attempts, c.replacement.kind == Kind::RichPaste ? 2 : 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    View, ReplaceLikeDeleteThenInsert,
    ::testing::Values(
        // 16 - 4 + 4 bytes fit the 16 there are: no growth.
        TwinCase{"TypingThatFitsOnceTheSelectionIsGone", "keep this text", 2, 5, 9,
                 Replacement{Kind::Type, {}, '-', 4}, 0},
        // One byte more than the room: one 512-byte step.
        TwinCase{"TypingOneByteTooMany", "keep this text", 2, 9, 5, Replacement{Kind::Type, {}, '-', 7}, 0},
        TwinCase{"EnterOverASelection", "one\ntwo\nthree", 0, 2, 10, Replacement{Kind::Type, {}, '\r', 3}, 0},
        TwinCase{"TypingOverASelectionInAWrappingView",
                 "a first paragraph long enough to wrap twice or more\nand a second one", 0, 10, 30,
                 Replacement{Kind::Type, {}, 'w', 25}, 1},
        TwinCase{"PasteWithRoomStillGrowsByTheKeptBytes", "replace THIS word", 40, 8, 12,
                 Replacement{Kind::Paste, "that\r\n\x01", 0, 0}, 0},
        TwinCase{"PasteOfMoreThanTheSelection", "replace THIS word", 0, 12, 8,
                 Replacement{Kind::Paste, "a much longer text\r\nover two lines", 0, 0}, 0},
        TwinCase{"PasteOfOnlyDroppedBytes", "replace THIS word", 0, 8, 12, Replacement{Kind::Paste, "\r\r", 0, 0}, 0},
        TwinCase{"RichTextPasteOverASelection", "a [x] b", 3, 2, 5,
                 Replacement{Kind::RichPaste, "{\\rtf1 {\\fonttbl{\\f0 A;}}\\b bold\\b0\\par}", 0, 0}, 0},
        TwinCase{"RichTextPasteInAWrappingView", "a paragraph that is wrapped [x] somewhere", 0, 28, 31,
                 Replacement{Kind::RichPaste, "{\\rtf1 several words\\par of pasted\\tab text}", 0, 0}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
