// The view harness with text loaded and painted, for the keyboard, mouse,
// clipboard and settings tests.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "framework/text/dbcs.h"
#include "view_fixture.h"

// The shared harness with text loaded and painted; the default fake font:
// letters 10 px, space 5 px, pairs 20 px, lines 16 px.
class Editor : public CViewHarness {
public:
    Editor(const std::string& text, int cx = 300, int cy = 160, int nEncoding = ENC_LATIN1,
           bool bWrap = false)
        : CViewHarness(Options(cx, cy, nEncoding, bWrap)) {
        if (!text.empty())
            Load(text);
        Paint();
    }

    void SetCaret(DWORD dwOffset) {
        MoveCaretTo(dwOffset);
        Paint();
    }

    void Key(UINT vk, bool bShift = false, bool bCtrl = false, UINT nRep = 1) {
        Wnd().KeyDown(vk, nRep, bShift, bCtrl);
    }

    // The counters agree with the text, the caret follows its rule, and
    // after painting what is invalid the window shows a fresh paint.
    void ExpectConsistent() {
        EXPECT_TRUE(InvariantsHold());
        EXPECT_TRUE(ScreenMatchesFreshPaint());
        EXPECT_TRUE(CaretMatches());
    }

private:
    static ViewOptions Options(int cx, int cy, int nEncoding, bool bWrap) {
        ViewOptions o;
        o.cx = cx;
        o.cy = cy;
        o.encoding = nEncoding;
        o.wrap = bWrap ? 1 : 0;
        return o;
    }
};
