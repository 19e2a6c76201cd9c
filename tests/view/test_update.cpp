// View updates: what each document hint repaints and moves, size changes,
// the first update, the window's creation parameters, and the view's
// command table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/hints.h"
#include "framework/docview/app.h"
#include "framework/headless/headless_frame.h"
#include "res/resource.h"
#include "view_fixture.h"

namespace {
ViewOptions Window(int cx, int cy) {
    ViewOptions o;
    o.cx = cx;
    o.cy = cy;
    return o;
}

std::string Lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "line" + std::to_string(i % 10) + "\n";  // 6 bytes a line
    return s;
}

// Typing a letter in the middle of a visible line, with no break changing,
// repaints the strip from the character before the caret to the right edge,
// one line high, and moves nothing.
TEST(OnUpdate, TypingRepaintsTheRestOfTheLineOnly) {
    CViewHarness h(Window(200, 160));
    h.Load(Lines(5));
    h.MoveCaretTo(6 + 3);  // line 1, after "lin"
    h.Paint();
    h.Wnd().ClearRecords();
    h.m_doc.InsertChars('x', 1);
    ASSERT_EQ(h.Wnd().m_invalidations.size(), 1u);
    EXPECT_EQ(h.Wnd().m_invalidations[0].m_rect, CRect(20, 16, 200, 32));
    EXPECT_TRUE(h.Wnd().m_invalidations[0].m_bErase);
    EXPECT_TRUE(h.Wnd().m_scrolls.empty());
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(h.CaretMatches());
}

// Line breaks inserted or removed move the band below the caret's line by
// as many lines, at most 32767 / lh of them.
TEST(OnUpdate, LineBreaksMoveTheLinesBelow) {
    struct Case {
        const char* name;
        std::string text;
        DWORD caret;
        bool insert;
        DWORD count;  // LFs inserted, or bytes deleted forward
        int dy;
        int bandTop;
    };
    const Case cases[] = {
        {"three LFs typed on line 2", Lines(20), 6 * 2 + 2, true, 3, 3 * 16, 3 * 16},
        {"a range with five breaks deleted", "aaa\nbbb\n\n\n\n\nccc\n" + Lines(10), 7, false, 5,
         -5 * 16, 2 * 16},
        {"more breaks than 32767 / 16 deleted", "a" + std::string(3000, '\n') + "b", 1, false,
         3000, -2047 * 16, 16},
    };
    for (const Case& c : cases) {
        CViewHarness h(Window(200, 160));
        h.Load(c.text);
        h.MoveCaretTo(c.caret);
        h.Paint();
        h.Wnd().ClearRecords();
        if (c.insert)
            h.m_doc.InsertChars('\n', WORD(c.count));
        else
            h.m_doc.DeleteTo(c.caret + c.count);
        ASSERT_FALSE(h.Wnd().m_scrolls.empty()) << c.name;
        const CScrollCall& s = h.Wnd().m_scrolls[0];
        EXPECT_EQ(s.m_dy, c.dy) << c.name;
        EXPECT_EQ(s.m_dx, 0) << c.name;
        EXPECT_EQ(s.m_rectScroll, CRect(0, c.bandTop, 200, 160)) << c.name;
        EXPECT_EQ(s.m_rectClip, s.m_rectScroll) << c.name;
        EXPECT_TRUE(h.ScreenMatchesFreshPaint()) << c.name;
    }
}

// With the caret's line above the window the band is the whole window.
TEST(OnUpdate, AnEditAboveTheWindowMovesTheWholeWindow) {
    CViewHarness h(Window(200, 160));
    h.Load(Lines(40));
    h.MoveCaretTo(6 * 2);
    h.Wnd().VScroll(SB_THUMBPOSITION, 10);
    h.Paint();
    h.Wnd().ClearRecords();
    h.m_view.RefreshAfterEdit(CVelloraView::EditRefresh::Deleted, 2);
    ASSERT_EQ(h.Wnd().m_scrolls.size(), 1u);
    EXPECT_EQ(h.Wnd().m_scrolls[0].m_rectScroll.top, (2 - 10 + 1) * 16);
    EXPECT_TRUE(h.Wnd().m_invalidations.empty()) << "the caret's line is not in the window";
}

TEST(OnUpdate, EachHintDoesItsPart) {
    struct Case {
        const char* name;
        LPARAM hint;
        bool wholeRepaint;
    };
    const Case cases[] = {
        {"caret advanced: only the caret steps", HINT_CARET_ADVANCED, false},
        {"reset: the scroll range", HINT_RESET, false},
        {"rewrap all with nothing to change", HINT_REWRAP_ALL, false},
        {"repaint", HINT_REPAINT, true},
        {"an unknown hint repaints", 77, true},
        {"a hint beyond 16 bits is not hint 1", 0x10001, true},
    };
    for (const Case& c : cases) {
        CViewHarness h(Window(200, 160));
        h.Load(Lines(3));
        h.Paint();
        h.Wnd().ClearRecords();
        CLineBreaksHint payload(0);
        h.m_doc.UpdateAllViews(nullptr, c.hint, c.hint == HINT_CARET_ADVANCED ? &payload : nullptr);
        bool whole = h.Wnd().m_invalidations.size() == 1 && h.Wnd().m_invalidations[0].m_bWhole;
        EXPECT_EQ(whole, c.wholeRepaint) << c.name;
        if (!c.wholeRepaint) {
            EXPECT_TRUE(h.Wnd().m_invalidations.empty()) << c.name;
        }
        EXPECT_TRUE(h.ScreenMatchesFreshPaint()) << c.name;
    }
}

// A re-wrap that changes the soft breaks recomputes the range and repaints.
TEST(OnUpdate, ARewrapThatChangesBreaksRepaintsEverything) {
    ViewOptions o = Window(100, 160);
    o.wrap = 1;
    CViewHarness h(o);
    h.Load("abcd abcd\nx");
    h.Paint();
    h.MoveCaretTo(9);
    h.Wnd().ClearRecords();
    h.m_doc.InsertChars('e', 5);  // "abcd abcdeeeee": the word moves down
    EXPECT_EQ(h.Text(), "abcd \rabcdeeeee\nx");
    EXPECT_EQ(h.m_doc.m_dwLineCount, 3u);
    ASSERT_FALSE(h.Wnd().m_invalidations.empty());
    EXPECT_TRUE(h.Wnd().m_invalidations.back().m_bWhole);
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    EXPECT_TRUE(h.CaretMatches());
}

TEST(OnSize, ANewWidthWrapsTheTextAgain) {
    ViewOptions o = Window(200, 160);
    o.wrap = 1;
    CViewHarness h(o);
    h.Load("abcd abcd abcd");
    EXPECT_EQ(h.m_doc.m_dwLineCount, 1u);
    h.Paint();
    h.Wnd().ClearRecords();
    h.Wnd().Resize(100, 160);
    EXPECT_EQ(h.Text(), "abcd abcd \rabcd");
    // The window class repaints everything; the view adds nothing itself.
    EXPECT_TRUE(h.Wnd().m_invalidations.empty());
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
}

TEST(OnInitialUpdate, SetsUpBothScrollBarsAndTheTabWidth) {
    CViewHarness h;
    for (int bar : {SB_HORZ, SB_VERT}) {
        const CScrollBarState& s = h.Wnd().GetScrollBar(bar);
        EXPECT_TRUE(s.m_bShown);
        EXPECT_EQ(s.m_nMin, 0);
        EXPECT_EQ(s.m_nMax, 1);
        EXPECT_EQ(s.m_nPos, 0);
    }
    EXPECT_EQ(h.m_view.m_nHScrollMax, 0);
    EXPECT_EQ(h.m_view.m_nVScrollMax, 0);
    EXPECT_EQ(h.m_view.m_nTabWidth, 80);
    EXPECT_EQ(h.m_view.m_nVScrollScale, 1);
    const CREATESTRUCT& cs = h.Wnd().GetCreateStruct();
    EXPECT_EQ(cs.style & (WS_HSCROLL | WS_VSCROLL), WS_HSCROLL | WS_VSCROLL);
    EXPECT_EQ(cs.classStyle & (CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS),
              CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
}

// A document loaded while the view is being created, before its first
// update, is laid out with the tab width of the view's font.
TEST(OnInitialUpdate, ADocumentLoadedBeforeItIsLaidOutWithTheTabWidth) {
    CHeadlessPlatform platform;
    CVelloraDoc doc;
    CVelloraView view;
    view.m_bWrap = 1;
    {
        CHeadlessWindow wnd(&view, 100, 160);
        view.SetDocument(&doc);
        HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, 6);
        std::memcpy(GlobalLock(hText), "ab\tcde", 6);
        GlobalUnlock(hText);
        doc.LoadText(hText, 6);
        GlobalFree(hText);
        EXPECT_EQ(view.m_nTabWidth, 80);
        // a, b (20), tab to 80, c (90), d (100), e would end at 110.
        std::string text(reinterpret_cast<char*>(GlobalLock(doc.m_hText)), doc.m_dwLength);
        GlobalUnlock(doc.m_hText);
        EXPECT_EQ(text, "ab\t\rcde");
        wnd.Create();
        wnd.PaintAll();
        EXPECT_EQ(wnd.PaintFresh(), wnd.GetImage());
    }
    view.SetDocument(nullptr);
}

// Every command of the view's table reaches a handler; with no selection
// and every dialog cancelled none changes the empty document.
TEST(CommandTable, RoutesEveryCommandOfTheView) {
    CHeadlessAppPlatform platform;
    CWinApp app;
    app.InitApplication(&platform);
    {
        CViewHarness h;
        h.m_platform.m_dialogs.QueuePrintDialog(true);
        const UINT commands[] = {ID_OPTIONS_FONT,      ID_OPTIONS_TABSTOP,   ID_EDIT_PASTE,
                                 ID_EDIT_CUT,          ID_EDIT_COPY,         ID_TOOLS_INSERT_CRLF,
                                 ID_UUENCODE_FILE,     ID_UUDECODE_FILE,     ID_FILE_PRINT,
                                 ID_FILE_PRINT_PREVIEW};
        for (UINT id : commands) {
            EXPECT_TRUE(h.m_view.OnCmdMsg(id, nullptr)) << id;
            EXPECT_EQ(h.m_doc.m_dwLength, 0u) << id;
        }
        EXPECT_EQ(platform.m_nPrintJobs, 1);
        EXPECT_EQ(platform.m_nPreviews, 1);
        EXPECT_EQ(platform.m_nLastPages, 1u);  // the empty document's one page

        // Commands with an update handler, and what they show.
        h.Load("abc");
        for (UINT id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_OPTIONS_WRAP, ID_EDIT_PASTE}) {
            CCmdUI ui(id);
            EXPECT_TRUE(h.m_view.OnCmdMsg(id, &ui)) << id;
            EXPECT_TRUE(ui.m_bEnableSet || ui.m_bCheckSet) << id;
        }
        EXPECT_TRUE(h.m_view.OnCmdMsg(ID_SELECTALL, nullptr));
        EXPECT_TRUE(h.m_view.m_bSelection);
        EXPECT_EQ(h.m_doc.m_dwCaret, 3u);
        CCmdUI copy(ID_EDIT_COPY);
        h.m_view.OnCmdMsg(ID_EDIT_COPY, &copy);
        EXPECT_TRUE(copy.m_bEnabled);
        EXPECT_TRUE(h.m_view.OnCmdMsg(ID_OPTIONS_WRAP, nullptr));
        EXPECT_EQ(h.m_view.m_bWrap, 1);
        CCmdUI wrap(ID_OPTIONS_WRAP);
        h.m_view.OnCmdMsg(ID_OPTIONS_WRAP, &wrap);
        EXPECT_EQ(wrap.m_nCheck, 1);
        for (UINT id : {ID_TOOLS_DELETE_CRLF, ID_UUENCODE_DOC, ID_UUDECODE_DOC})
            EXPECT_TRUE(h.m_view.OnCmdMsg(id, nullptr)) << id;
    }
}
}  // namespace

// A selection made in the old text ends when the text is replaced as a whole:
// otherwise the next keystroke deletes bytes of the new text nobody selected.
TEST(OnUpdate, ANewTextEndsTheSelection) {
    CViewHarness h;
    h.Load("old text here");
    h.Select(0, 8);
    h.Paint();
    h.Load("new file");
    EXPECT_FALSE(h.m_view.m_bSelection);
    h.Paint();
    EXPECT_TRUE(h.ScreenMatchesFreshPaint());
    h.Wnd().Char('y');
    EXPECT_EQ(h.Text(), "ynew file");
    EXPECT_TRUE(h.InvariantsHold());
}
