// The document's change reports, watched by an observer that keeps its own
// copy of the text and applies every reported change to it. After random
// sessions of typing, erasing, clipboard commands, Rich Text paste,
// UUENCODE, the CR/LF tools, loads, File New, resizes and wrap switches:
//  - the copy equals the document's text after every step, so no path
//    changes the text without a report, and every report is exact;
//  - the removed bytes a report names are the bytes that stood there;
//  - a layout change is one soft break (CR) in or out, and the steps that
//    only lay out the text (resize, wrap) report nothing else;
//  - every group of changes is closed when the step ends.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "document/text_change.h"
#include "document/vellora_doc.h"
#include "framework/base/memory.h"
#include "framework/window/clipboard.h"
#include "view/vellora_view.h"
#include "view_fixture.h"

namespace {

// The first mismatch is kept in m_failure and not asserted on the spot, so that the test can
// report it along with the seed and the step that caused it.
class ReplicaObserver : public ITextObserver {
public:
    // The text passed in must be the document's text at the moment of registering, since only
    // later changes are seen.
    explicit ReplicaObserver(std::string text) : m_text(std::move(text)) {}

    // The checks come before the replace, because offsets and removed bytes refer to the text as
    // it stood before the change.
    void OnTextChange(const TextChange& c) override {
        ++m_nChanges;
        if (c.kind == TextChangeKind::Edit)
            ++m_nEdits;
        if (c.kind == TextChangeKind::Layout) {
            // The length is tested first, so the first byte is read only when there is one.
            bool in = c.dwInserted == 1 && c.dwRemoved == 0 && c.pInserted[0] == '\r';
            bool out = c.dwRemoved == 1 && c.dwInserted == 0 && c.pRemoved[0] == '\r';
            if (!in && !out)
                Fail("a layout change that is not one soft break");
        }
        if (c.kind == TextChangeKind::Reset) {
            // A reset of an empty text is valid: it removes 0 bytes at offset 0.
            if (c.dwOffset != 0 || c.dwRemoved != m_text.size())
                Fail("a reset that does not remove the whole text");
        }
        // The sum is made in 64 bits, since two DWORDs could wrap: 4294967295 + 2 would become 1
        // and pass. Returning here also keeps compare and replace from throwing on an offset
        // beyond the text.
        if (std::uint64_t(c.dwOffset) + c.dwRemoved > m_text.size())
            return Fail("a change beyond the text");
        if (c.pRemoved && m_text.compare(c.dwOffset, c.dwRemoved,
                                         reinterpret_cast<const char*>(c.pRemoved),
                                         c.dwRemoved) != 0)
            return Fail("removed bytes that did not stand there");
        // Only a reset may leave out the removed bytes; its count was checked against the whole
        // text above.
        if (!c.pRemoved && c.dwRemoved != 0 && c.kind != TextChangeKind::Reset)
            return Fail("an edit without its removed bytes");
        // With no inserted bytes the count is 0, and the replace only removes.
        m_text.replace(c.dwOffset, c.dwRemoved, reinterpret_cast<const char*>(c.pInserted),
                       c.pInserted ? c.dwInserted : 0);
    }
    // A depth and not a flag, so groups may nest. An end too many shows at once, a missing one
    // when the session checks for 0 after the step.
    void OnBeginChanges() override { ++m_nDepth; }
    void OnEndChanges() override {
        if (--m_nDepth < 0)
            Fail("a group ended that had not begun");
    }

    void Fail(const std::string& why) {
        // Once the copy is wrong, later reports fail as a consequence, so only the first reason is
        // kept.
        if (m_failure.empty())
            m_failure = why;
    }

    std::string m_text;
    std::string m_failure;
    int m_nDepth = 0;
    long m_nChanges = 0;
    long m_nEdits = 0;
};

std::string RandomBytes(std::mt19937& rng, size_t n) {
    // Blanks and line feeds appear twice to be drawn more often. The high bytes fall singly or in
    // pairs, so double-byte characters also come broken.
    static const char kBytes[] = "abcdefgh  \t\n\n\r\x01\xb1\xa1\xc8\xe0\xa4";
    // Both bounds are inclusive and sizeof counts the closing null, so minus 2 is the index of the
    // last real byte and no null is ever drawn.
    std::uniform_int_distribution<size_t> pick(0, sizeof kBytes - 2);
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += kBytes[pick(rng)];
    return s;
}

void PutOnClipboard(CViewHarness& h, UINT format, const std::string& bytes) {
    // One byte more than the text, for the null that c_str() supplies to the copy.
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size() + 1));
    std::memcpy(GlobalLock(hBlock), bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(hBlock);
    ASSERT_TRUE(h.m_view.OpenClipboard());
    EmptyClipboard();
    // Once SetClipboardData succeeds the block belongs to the clipboard, so it is not freed here.
    SetClipboardData(format, hBlock);
    CloseClipboard();
}

void RunSession(unsigned seed, int nEncoding, SHORT bWrap) {
    // All random choices of a session come from this one generator, so adding or moving a draw
    // changes every step after it for the same seed.
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    ViewOptions options;
    options.cx = pick(30, 200);
    options.encoding = nEncoding;
    options.wrap = bWrap;
    CViewHarness h(options);
    h.Load(RandomBytes(rng, size_t(pick(0, 400))));
    h.Paint();
    // Registered only after the first load and paint, so the copy starts from a text already laid
    // out.
    ReplicaObserver watcher(h.Text());
    h.m_doc.AddTextObserver(&watcher);
    const UINT cfRich = RegisterClipboardFormat("Rich Text Format");

    for (int step = 0; step < 300 && watcher.m_failure.empty(); ++step) {
        const long editsBefore = watcher.m_nEdits;
        const std::string textBefore = h.Text();
        bool bLayoutOnly = false;
        std::string what;
        switch (pick(0, 15)) {
        case 0:
        case 1:
        case 2:
            what = "type";
            // The cast to BYTE keeps \xb1 at 177; where char is signed it would otherwise widen to
            // a huge UINT.
            h.Wnd().Char(UINT(BYTE("ab \t\r\xb1\xa1x"[pick(0, 7)])), UINT(pick(1, 3)));
            break;
        case 3:
            what = "backspace";
            h.Wnd().Char('\b', UINT(pick(1, 4)));
            break;
        case 4:
            what = "delete";
            h.Wnd().KeyDown(VK_DELETE, UINT(pick(1, 4)));
            break;
        case 5:
            what = "select";
            // The two ends are drawn independently, so the selection may be empty or run
            // backwards.
            h.Select(DWORD(pick(0, int(h.m_doc.m_dwLength))), DWORD(pick(0, int(h.m_doc.m_dwLength))));
            break;
        case 6:
            what = "cut";
            h.m_view.OnEditCut();
            break;
        case 7:
            what = "paste";
            PutOnClipboard(h, CF_TEXT, RandomBytes(rng, size_t(pick(0, 40))));
            h.m_view.OnEditPaste();
            break;
        case 8:
            what = "paste rich text";
            // The blank after \tab ends the control word; without it the random letters would
            // become part of its name.
            PutOnClipboard(h, cfRich, "{\\rtf1 one\\par two\\tab " + RandomBytes(rng, 5) + "}");
            h.m_view.OnEditPaste();
            break;
        case 9: {
            what = "uuencode block";
            std::string block = "begin 644 x\n" + RandomBytes(rng, size_t(pick(0, 30))) + "\nend\n";
            HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, DWORD(block.size()));
            std::memcpy(GlobalLock(hBlock), block.data(), block.size());
            GlobalUnlock(hBlock);
            h.m_view.InsertBlockAtCaret(hBlock, DWORD(block.size()));
            // Unlike a clipboard block, this one stays with the caller, which frees it after the
            // insert.
            GlobalFree(hBlock);
            break;
        }
        case 10:
            what = "insert cr/lf";
            h.m_view.OnInsertCrlf();
            break;
        case 11:
            what = "delete cr/lf";
            h.m_view.OnDeleteCrlf();
            break;
        case 12:
            what = "resize";
            bLayoutOnly = true;
            // A width of 1 px is narrower than any letter, so wrapping has to cope with a line
            // where nothing fits.
            h.Wnd().Resize(pick(1, 220), pick(20, 150));
            break;
        case 13:
            what = "wrap";
            bLayoutOnly = true;
            // The mode is read from the view, since other steps, such as Insert CR/LF, can switch
            // it too.
            h.SetWrap(h.m_view.m_bWrap ? 0 : 1);
            break;
        case 14:
            what = "load";
            h.Load(RandomBytes(rng, size_t(pick(0, 300))));
            break;
        default:
            what = "new";
            h.m_doc.OnNewDocument();
            break;
        }
        // Painting comes before the checks, so that layout put off until the next paint is
        // reported and compared as well.
        h.Paint();
        const std::string where = "seed " + std::to_string(seed) + ", step " +
                                  std::to_string(step) + " (" + what + ")";
        ASSERT_TRUE(watcher.m_failure.empty()) << where << ": " << watcher.m_failure;
        ASSERT_EQ(watcher.m_nDepth, 0) << where << ": a group left open";
        ASSERT_EQ(watcher.m_text, h.Text()) << where << ": the reports do not give the text";
        if (bLayoutOnly) {
            EXPECT_EQ(watcher.m_nEdits, editsBefore) << where << ": an edit reported for layout";
            // Soft breaks are taken out of both texts, because a layout step may move them but
            // must leave every other byte alone.
            std::string a, b;
            for (char c : textBefore)
                if (c != '\r')
                    a += c;
            for (char c : h.Text())
                if (c != '\r')
                    b += c;
            EXPECT_EQ(a, b) << where;
        }
        ASSERT_TRUE(h.InvariantsHold()) << where;
    }
    // Guards against a session that passes only because the observer was never called.
    EXPECT_GT(watcher.m_nChanges, 0);
    h.m_doc.RemoveTextObserver(&watcher);
}

// Three encodings, two wrap modes and two seeds make twelve sessions. The seed shown in a failure
// is the computed sum, not the 1 or 2 of the loop.
TEST(TextChanges, AnObserverReplayingEveryReportKeepsTheText) {
    for (int enc : {ENC_LATIN1, ENC_BIG5, ENC_SJIS})
        for (SHORT wrap : {SHORT(0), SHORT(1)})
            for (unsigned seed : {1u, 2u})
                RunSession(seed * 101 + unsigned(enc) * 7 + unsigned(wrap), enc, wrap);
}

// A refused growth changes nothing and reports nothing; a content edit
// names the bytes it removed even when they are many.
TEST(TextChanges, EditsReportExactBytesAndRefusalsReportNothing) {
    CViewHarness h;
    h.Load("one two\nthree");
    ReplicaObserver watcher(h.Text());
    h.m_doc.AddTextObserver(&watcher);

    // Allocation fails only during this one insert, so the load before it and the edits after it
    // run normally.
    MemTest::FailAll(true);
    h.m_doc.InsertChars('x', 600);  // needs a new 512-byte step
    MemTest::FailAll(false);
    EXPECT_EQ(watcher.m_nChanges, 0);

    h.MoveCaretTo(13);
    // The caret is at 13, the end of the text, so this removes the nine bytes from 4 to 12. They
    // cross a line feed but must still arrive as one edit.
    h.m_doc.DeleteTo(4);
    EXPECT_EQ(watcher.m_text, "one ");
    EXPECT_EQ(watcher.m_nEdits, 1);
    EXPECT_TRUE(watcher.m_failure.empty()) << watcher.m_failure;
    h.m_doc.RemoveTextObserver(&watcher);
}

}  // namespace
