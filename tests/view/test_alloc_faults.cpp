// Every allocation of the view's commands made to fail in turn, as the user
// reaches them: typing, paste, Rich Text paste, Copy, Cut, UUENCODE and
// UUDECODE, Insert and Delete CR/LF, Wrap Text, a size change and a load with
// wrapping. After each the view is whole (the screen equals a fresh paint,
// the invariants hold, the caret is where the rule puts it) and the text is
// as the command promises: unchanged when it could not get its memory, or
// exactly its stated partial result (a file load leaves an empty document;
// the CR/LF walk and the wrap stop where they are and keep what they did).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "fault/alloc_faults.h"
#include "framework/base/memory.h"
#include "framework/window/clipboard.h"
#include "framework/window/messages.h"
#include "res/resource.h"
#include "tools/uudecode_buffer.h"
#include "tools/uuencode_buffer.h"
#include "view_fixture.h"

namespace {

std::string WithoutCr(std::string s) {
    std::erase(s, '\r');
    return s;
}

std::string Paragraphs(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "para " + std::to_string(i) + " has words \xa4\x40 in it\n";
    return text;
}

std::string Encoded(const std::string& data, const char* name) {
    DWORD length = 0;
    HGLOBAL h = UuencodeBuffer(reinterpret_cast<const BYTE*>(data.data()), DWORD(data.size()), name, &length);
    std::string text(reinterpret_cast<const char*>(GlobalLock(h)), length);
    GlobalUnlock(h);
    GlobalFree(h);
    return text;
}

// The whole view is consistent, whatever the command did.
void ExpectWholeView(CViewHarness& h) {
    EXPECT_TRUE(h.InvariantsHold());
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(h.CaretMatches());
}

struct Snapshot {
    std::string text;
    DWORD caret;
    BOOL selection;
    DWORD anchor;
    BOOL modified;
    SHORT wrap;
    std::string clipboard;

    static Snapshot Of(CViewHarness& h) {
        return Snapshot{h.Text(),          h.m_doc.m_dwCaret, h.m_view.m_bSelection, h.m_view.m_dwAnchor,
                        h.m_doc.IsModified(), h.m_view.m_bWrap,
                        h.m_platform.m_clipboard.GetBytes(CF_TEXT)};
    }
};

// A command on a view in a prepared state; with no fault it must give
// `after` (nullptr: not checked here).
struct ViewCase {
    const char* name;
    long allocations;
    std::function<void(CViewHarness&)> prepare;
    std::function<void(CViewHarness&)> command;
    const char* after;
};

ViewOptions Window(int cx, SHORT wrap) {
    ViewOptions o;
    o.cx = cx;
    o.cy = 96;
    o.wrap = wrap;
    return o;
}

void Command(CViewHarness& h, UINT nID) { h.m_view.OnCmdMsg(nID, nullptr); }

// A failed allocation leaves the text, the caret, the selection, the
// modified flag and the clipboard as they were.
class NothingChanges : public ::testing::TestWithParam<ViewCase> {};

TEST_P(NothingChanges, WhenMemoryFails) {
    const ViewCase& c = GetParam();
    ForEachAllocationFault(c.name, c.allocations, [&](long k) {
        // No wrapping: the command's own allocations only.
        CViewHarness h(Window(160, 0));
        h.m_doc.OnNewDocument();
        c.prepare(h);
        h.Paint();
        const Snapshot before = Snapshot::Of(h);
        const long live = MemTest::LiveBlocks();
        AllocFault fault(k);
        c.command(h);
        const long attempts = fault.Disarm();
        ExpectWholeView(h);
        EXPECT_TRUE(h.m_platform.m_app.m_messageBoxes.empty()) << "memory failures are quiet";
        if (fault.Failed()) {
            EXPECT_EQ(WithoutCr(h.Text()), WithoutCr(before.text)) << "no byte the user wrote may go";
            if (before.selection) {
                EXPECT_TRUE(h.m_view.m_bSelection) << "the selection stays";
            }
            EXPECT_EQ(bool(h.m_doc.IsModified()), bool(before.modified));
            EXPECT_EQ(h.m_platform.m_clipboard.GetBytes(CF_TEXT), before.clipboard);
            EXPECT_EQ(MemTest::LiveBlocks(), live) << "no block kept by a command that failed";
        } else if (c.after) {
            EXPECT_EQ(WithoutCr(h.Text()), c.after);
        }
        return attempts;
    });
}

void Paste(CViewHarness& h, UINT nFormat, const std::string& bytes) {
    ASSERT_TRUE(h.m_platform.m_clipboard.PutFromOtherProgram(nFormat, bytes + std::string(1, '\0')));
}

INSTANTIATE_TEST_SUITE_P(
    View, NothingChanges,
    ::testing::Values(
        ViewCase{"TypingIntoAFullBlock", 1,
                 [](CViewHarness& h) {
                     h.Load("abc def");
                     h.MoveCaretTo(4);
                 },
                 [](CViewHarness& h) { h.Wnd().Char('x'); }, "abc xdef"},
        ViewCase{"TypingOverASelectionWithARepeatCount", 1,
                 [](CViewHarness& h) {
                     h.Load("keep this text");
                     h.Select(5, 9);
                 },
                 [](CViewHarness& h) { h.Wnd().Char('-', 6); }, "keep ------ text"},
        ViewCase{"PasteAtTheCaret", 1,
                 [](CViewHarness& h) {
                     h.Load("one two");
                     h.MoveCaretTo(3);
                     Paste(h, CF_TEXT, " and\r\n");
                 },
                 [](CViewHarness& h) { Command(h, ID_EDIT_PASTE); }, "one and\n two"},
        ViewCase{"PasteOverASelection", 1,
                 [](CViewHarness& h) {
                     h.Load("replace THIS word");
                     h.Select(8, 12);
                     Paste(h, CF_TEXT, "that");
                 },
                 [](CViewHarness& h) { Command(h, ID_EDIT_PASTE); }, "replace that word"},
        ViewCase{"RichTextPasteOverASelection", 2,
                 [](CViewHarness& h) {
                     h.Load("a [x] b");
                     h.Select(2, 5);
                     Paste(h, h.m_view.m_cfRichText, "{\\rtf1 {\\fonttbl{\\f0 A;}}\\b bold\\b0\\par}");
                 },
                 [](CViewHarness& h) { Command(h, ID_EDIT_PASTE); }, "a bold\n b"},
        ViewCase{"Copy", 1,
                 [](CViewHarness& h) {
                     h.Load("copy me\nplease");
                     h.Select(0, 10);
                     Paste(h, CF_TEXT, "older clipboard");
                 },
                 [](CViewHarness& h) { Command(h, ID_EDIT_COPY); }, "copy me\nplease"},
        ViewCase{"Cut", 1,
                 [](CViewHarness& h) {
                     h.Load("cut me\nplease");
                     h.Select(0, 7);
                 },
                 [](CViewHarness& h) { Command(h, ID_EDIT_CUT); }, "please"},
        ViewCase{"UuencodeDocument", 3,
                 [](CViewHarness& h) {
                     h.Load(Paragraphs(3));
                     h.m_platform.m_dialogs.QueueAttempt({{IDC_FILENAME, "notes.txt"}});
                 },
                 [](CViewHarness& h) { Command(h, ID_UUENCODE_DOC); }, nullptr},
        ViewCase{"UuencodeOfASelection", 3,
                 [](CViewHarness& h) {
                     h.Load(Paragraphs(3));
                     h.Select(5, 40);
                     h.m_platform.m_dialogs.QueueAttempt({{IDC_FILENAME, "part.txt"}});
                 },
                 [](CViewHarness& h) { Command(h, ID_UUENCODE_DOC); }, nullptr},
        ViewCase{"UudecodeToFileWithoutItsBlock", 1,
                 [](CViewHarness& h) {
                     h.Load(Encoded("payload", "out.bin"));
                     h.m_platform.m_dialogs.QueueFileName("/dev/null");
                 },
                 [](CViewHarness& h) { Command(h, ID_UUDECODE_FILE); }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// UUDECODE Document: without the decoded block, or without the memory for
// the text made from it, the document keeps the text it was decoded from.
TEST(ViewAllocFaults, UudecodeDocument) {
    const std::string text = "Subject: x\n\n" + Encoded("decoded line one\r\nline two\r\n", "x.txt");
    ForEachAllocationFault("UUDECODE Document", 2, [&](long k) {
        CViewHarness h(Window(160, 1));
        h.Load(text);
        h.m_doc.InsertChars('!', 1);  // unsaved work
        h.Paint();
        const std::string before = WithoutCr(h.Text());
        AllocFault fault(k);
        Command(h, ID_UUDECODE_DOC);
        const long attempts = fault.Disarm();
        ExpectWholeView(h);
        EXPECT_EQ(WithoutCr(h.Text()), fault.Failed() ? before : "decoded line one\nline two\n");
        EXPECT_EQ(bool(h.m_doc.IsModified()), fault.Failed());
        return attempts;
    });
}

// The Insert CR/LF walk as a plain loop that stops after `limit` inserted
// breaks: what the command leaves when its (limit + 1)-th room is refused.
std::string InsertCrlfWalk(const std::string& text, size_t limit) {
    std::string out;
    bool run = false;
    size_t inserted = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r')
            c = '\n';
        else if (c != '\n')
            run = false;
        else if (!run) {
            run = true;
            if (inserted == limit)
                return out + text.substr(i);
            out += '\n';
            ++inserted;
        }
        out += c;
    }
    return out;
}

// Insert CR/LF needs room for each break it adds; when that is refused the
// walk ends there: what it did stays, the rest is as it was.
TEST(ViewAllocFaults, InsertCrlfStopsWhereTheRoomRanOut) {
    // More breaks to add than the room the layout left behind the text.
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += i % 7 ? "x\n" : "a longer line that the window wraps once or twice\n";
    ForEachAllocationFault("Insert CR/LF", -1, [&](long k) {
        CViewHarness h(Window(160, 1));
        h.Load(text);
        const std::string wrapped = h.Text();
        h.Paint();
        AllocFault fault(k);
        Command(h, ID_TOOLS_INSERT_CRLF);
        const long attempts = fault.Disarm();
        ExpectWholeView(h);
        EXPECT_TRUE(h.m_doc.IsModified());
        EXPECT_EQ(h.m_view.m_bWrap, 0);
        const size_t inserted = h.m_doc.m_dwLength - wrapped.size();
        EXPECT_EQ(h.Text(), InsertCrlfWalk(wrapped, inserted)) << "the walk up to its " << inserted
                                                               << ". inserted break";
        if (fault.Failed()) {
            EXPECT_LT(inserted, 3000u) << "the walk stops where the room ran out";
        } else {
            EXPECT_EQ(inserted, 3000u);
        }
        return attempts;
    });
}

// Delete CR/LF removes breaks (no memory needed), then wraps again, which
// makes soft breaks and may run out of room: every byte but the soft breaks
// is what the walk made.
TEST(ViewAllocFaults, DeleteCrlfThenTheWrapRunsOutOfRoom) {
    const std::string text = Paragraphs(40) + "\n\n";
    ForEachAllocationFault("Delete CR/LF and wrap", -1, [&](long k) {
        CViewHarness h(Window(160, 0));
        h.Load(text);
        h.Paint();
        AllocFault fault(k);
        Command(h, ID_TOOLS_DELETE_CRLF);
        const long attempts = fault.Disarm();
        ExpectWholeView(h);
        std::string joined;
        bool run = false;
        for (char c : text) {
            if (c == '\n' && !run) {
                run = true;
                continue;
            }
            run = c == '\n';
            joined += c;
        }
        EXPECT_EQ(WithoutCr(h.Text()), joined);
        EXPECT_EQ(h.m_view.m_bWrap, 1);
        return attempts;
    });
}

// The layout's own passes only add and remove soft breaks, whether or not
// they get their room.
struct LayoutCase {
    const char* name;
    SHORT wrap;
    int paragraphs;
    std::function<void(CViewHarness&)> command;
};

class LayoutFaults : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutFaults, OnlySoftBreaksChange) {
    const LayoutCase& c = GetParam();
    // More soft breaks than the room a load leaves behind the text.
    const std::string text = Paragraphs(c.paragraphs);
    ForEachAllocationFault(c.name, -1, [&](long k) {
        CViewHarness h(Window(160, c.wrap));
        h.Load(text);
        h.Select(30, 90);
        h.Paint();
        const BOOL modified = h.m_doc.IsModified();
        AllocFault fault(k);
        c.command(h);
        const long attempts = fault.Disarm();
        ExpectWholeView(h);
        EXPECT_EQ(WithoutCr(h.Text()), text);
        EXPECT_EQ(bool(h.m_doc.IsModified()), bool(modified)) << "the layout does not modify";
        EXPECT_TRUE(h.m_view.m_bSelection);
        return attempts;
    });
}

INSTANTIATE_TEST_SUITE_P(
    View, LayoutFaults,
    ::testing::Values(LayoutCase{"WrapTextOn", 0, 200, [](CViewHarness& h) { Command(h, ID_OPTIONS_WRAP); }},
                      LayoutCase{"NarrowerWindow", 1, 2000, [](CViewHarness& h) { h.Wnd().Resize(40, 96); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A load into a wrapping view: the text first (without it the document is
// empty), then the soft breaks of the layout, which may stop short.
TEST(ViewAllocFaults, LoadIntoAWrappingView) {
    const std::string file = "line one\r\n" + Paragraphs(40) + std::string(1300, 'z');
    std::string kept = file;
    std::erase(kept, '\r');
    ForEachAllocationFault("load with wrap on", -1, [&](long k) {
        CViewHarness h(Window(120, 1));
        h.Load("the text before");
        HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, DWORD(file.size()));
        std::memcpy(GlobalLock(hBlock), file.data(), file.size());
        GlobalUnlock(hBlock);
        AllocFault fault(k);
        h.m_doc.LoadText(hBlock, DWORD(file.size()));
        const long attempts = fault.Disarm();
        GlobalFree(hBlock);
        ExpectWholeView(h);
        EXPECT_EQ(WithoutCr(h.Text()), k == 1 ? "" : kept);
        EXPECT_FALSE(h.m_doc.IsModified());
        return attempts;
    });
}

}  // namespace
