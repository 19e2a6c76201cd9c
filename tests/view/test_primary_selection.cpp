// The X primary selection: a selection made with the mouse, the keyboard or
// Select All is offered there in the form Copy uses (CR LF breaks, no soft
// break, a NUL); the middle button pastes it at the pointer. Where the
// platform has no primary selection nothing changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/window/clipboard.h"
#include "framework/headless/memory_clipboard.h"
#include "framework/window/messages.h"
#include "editor_fixture.h"

namespace {

// Installs an in-memory primary selection for the test's life.
class PrimarySelection : public testing::Test {
protected:
    PrimarySelection() { AfxSetPrimarySelection(&m_selection); }
    ~PrimarySelection() override { AfxSetPrimarySelection(nullptr); }

    // The text block in a store, as a paste would read it ("" when none).
    static std::string Held(CMemoryClipboard& store) {
        if (!store.Open(nullptr))
            return "<cannot open>";
        std::string text;
        if (HGLOBAL h = store.GetData(CF_TEXT)) {
            text.assign(reinterpret_cast<const char*>(GlobalLock(h)), GlobalSize(h));
            GlobalUnlock(h);
        }
        store.Close();
        return text;
    }
    // Puts a text block into the selection, as another program's selection.
    void Offer(const std::string& block) {
        ASSERT_TRUE(m_selection.Open(nullptr));
        m_selection.Empty();
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(block.size()));
        std::memcpy(GlobalLock(h), block.data(), block.size());
        GlobalUnlock(h);
        m_selection.SetData(CF_TEXT, h);
        m_selection.Close();
    }

    CMemoryClipboard m_selection;
};

TEST_F(PrimarySelection, AMouseSelectionIsOfferedWhenTheButtonIsReleased) {
    Editor ed("abcdef\nxyz");
    ed.Wnd().LButtonDown(11, 3);  // before b
    ed.Wnd().MouseMove(11, 20, MK_LBUTTON);  // line 1, before y
    EXPECT_EQ(Held(m_selection), "") << "not while the button is down";
    ed.Wnd().LButtonUp(11, 20);
    EXPECT_EQ(Held(m_selection), std::string("bcdef\r\nx\0", 9));
    EXPECT_EQ(Held(ed.m_platform.m_clipboard), "") << "the clipboard is Copy's alone";

    // A click that selects nothing leaves the offer as it was, as X programs do.
    ed.Wnd().LButtonDown(50, 3);
    ed.Wnd().LButtonUp(50, 3);
    EXPECT_EQ(Held(m_selection), std::string("bcdef\r\nx\0", 9));
    ed.ExpectConsistent();
}

TEST_F(PrimarySelection, KeyboardSelectionAndSelectAllAreOfferedWithoutSoftBreaks) {
    Editor ed("aaaa bbbb cccc dddd", 100, 160, ENC_LATIN1, true);
    ASSERT_NE(ed.Text().find('\r'), std::string::npos);
    ed.SetCaret(0);
    ed.Key(VK_RIGHT, true);
    ed.Key(VK_RIGHT, true);
    EXPECT_EQ(Held(m_selection), std::string("aa\0", 3));
    ed.m_view.OnEditSelectAll();
    EXPECT_EQ(Held(m_selection), std::string("aaaa bbbb cccc dddd\0", 20));
    ed.ExpectConsistent();
}

TEST_F(PrimarySelection, TheMiddleButtonPastesAtThePointerAndEndsTheSelection) {
    Editor ed("abcdef\nxyz", 300, 160, ENC_BIG5);
    Offer(std::string("\xA4\xA4-\r\n\0", 6));
    ed.SetCaret(1);
    ed.Key(VK_RIGHT, true);  // a selection of b: offered, then replaced by our offer below
    Offer(std::string("\xA4\xA4-\r\n\0", 6));
    ed.m_view.OnMButtonDown(0, CPoint(11, 20));  // line 1, before y
    EXPECT_EQ(ed.Text(), "abcdef\nx\xA4\xA4-\nyz");
    EXPECT_FALSE(ed.m_view.m_bSelection);
    EXPECT_EQ(ed.m_doc.m_dwCaret, 12u);
    EXPECT_TRUE(ed.m_doc.IsModified());
    ed.ExpectConsistent();
}

TEST(NoPrimarySelection, NothingIsOfferedAndTheMiddleButtonDoesNothing) {
    Editor ed("abcdef");
    ed.Wnd().LButtonDown(11, 3);
    ed.Wnd().MouseMove(41, 3, MK_LBUTTON);
    ed.Wnd().LButtonUp(41, 3);
    EXPECT_TRUE(ed.m_view.m_bSelection);
    ed.m_view.OnMButtonDown(0, CPoint(55, 3));
    EXPECT_EQ(ed.Text(), "abcdef");
    EXPECT_TRUE(ed.m_view.m_bSelection) << "the selection stays";
    ed.ExpectConsistent();
}

}  // namespace
