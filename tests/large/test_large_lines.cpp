// Five million lines in an 800 x 600 window: a scroll unit of 153 lines
// against a page of 37. Ctrl+End shows the last line, Up, Down and the page
// keys move one line and one page, Find's match is in view, and the thumb
// follows, each checked with the screen oracle.
#include <gtest/gtest.h>

#include <string>

#include "view/tall_text.h"
#include "view/view_fixture.h"

namespace {

constexpr DWORD kLines = 5000000;

ViewOptions Window800x600() {
    ViewOptions o;
    o.cx = 800;
    o.cy = 600;
    return o;
}

TEST(FiveMillionLines, MovesAndFindKeepTheCaretInView) {
    std::string text = TallText(kLines);
    text[2 * 4000000] = 'y';
    CViewHarness h(Window800x600());
    h.Load(text);
    h.Paint();
    ASSERT_EQ(h.m_view.m_nVScrollScale, 153);
    const long nPage = 600 / h.LineHeight();
    const TallMove moves[] = {
        {"ctrlEnd", 0, false, VK_END, true, 0, true},
        {"down", 4969000, false, VK_DOWN, false, 1, false},
        {"downFromBelowTheWindow", 4969000, true, VK_DOWN, false, 1, false},
        {"up", 2500000, false, VK_UP, false, -1, false},
        {"pageDown", 2500000, false, VK_NEXT, false, nPage, false},
        {"pageUp", 2500000, true, VK_PRIOR, false, -nPage, false},
    };
    for (const TallMove& m : moves)
        EXPECT_TRUE(RunTallMove(h, m, kLines));

    h.MoveCaretTo(0);
    h.m_view.m_strFindWhat = "y";
    ASSERT_TRUE(h.m_view.FindAndSelect(TRUE));
    EXPECT_EQ(h.m_doc.m_dwCaretLine, 4000000u);
    EXPECT_TRUE(CaretInViewAndThumbFollows(h));
}

}  // namespace
