// The clipboard: registered formats shared by name, one opener at a time,
// blocks owned by the clipboard once handed over, two views standing for
// two programs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/window/clipboard.h"
#include "framework/headless/headless_platform.h"
#include "framework/headless/headless_window.h"
#include "framework/base/memory.h"
#include "framework_test_views.h"

namespace {

// Drives the global clipboard functions from two views, each in its own headless window, and reads
// the results back through those functions or straight from the platform's clipboard. Copy and
// Paste wrap one open, work and close sequence, and both report a refused open as false. Ownership
// is checked by arithmetic: the fixture records the number of live memory blocks, and a clipboard
// holding one block must show exactly one more. The tests outside the fixture run without a
// platform.
HGLOBAL Block(const std::string& bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

std::string Bytes(HGLOBAL h) {
    // The length comes from GlobalSize, not from a terminator, so a zero byte inside or at the end
    // of the block is kept.
    std::string s(reinterpret_cast<const char*>(GlobalLock(h)), GlobalSize(h));
    GlobalUnlock(h);
    return s;
}

// Copy and paste as a view does them.
bool Copy(CWnd* pWnd, const std::string& text) {
    HGLOBAL h = Block(text);
    if (!pWnd->OpenClipboard()) {
        // The block was allocated before opening, so after a refusal it is still the caller's and
        // would leak without this call.
        GlobalFree(h);
        return false;
    }
    EmptyClipboard();
    // From here the clipboard owns h; freeing it in this function as well would free it twice.
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
    return true;
}

bool Paste(CWnd* pWnd, UINT nFormat, std::string& out) {
    if (!pWnd->OpenClipboard())
        return false;
    // The bytes are copied out before closing, and h is not freed because it stays the
    // clipboard's. Without the format, out keeps its old value.
    HGLOBAL h = GetClipboardData(nFormat);
    if (h)
        out = Bytes(h);
    CloseClipboard();
    return h != nullptr;
}

class Clipboard : public ::testing::Test {
protected:
    // Members are built in declaration order: the platform first, then the views, then the windows
    // that point to them. The count is taken last, so blocks allocated by that setup are part of
    // the baseline.
    Clipboard() : m_wndA(&m_a, 50, 50), m_wndB(&m_b, 50, 50) { m_nBlocks = MemTest::LiveBlocks(); }
    CHeadlessPlatform m_platform;
    CDrawingView m_a, m_b;  // two programs
    CHeadlessWindow m_wndA, m_wndB;
    long m_nBlocks;
};

TEST(ClipboardFormats, OneIdentifierPerNameForEveryCaller) {
    UINT rtf = RegisterClipboardFormat("Rich Text Format");
    EXPECT_GE(rtf, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("Rich Text Format"), rtf);
    EXPECT_EQ(RegisterClipboardFormat("rich text format"), rtf);
    UINT other = RegisterClipboardFormat("Vellora Test Format");
    EXPECT_NE(other, rtf);
    EXPECT_NE(other, CF_TEXT);
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    std::string name;
    ASSERT_TRUE(AfxGetClipboardFormatName(rtf, name));
    // The name comes back in the spelling first registered, although a lower-case lookup followed.
    EXPECT_EQ(name, "Rich Text Format");
    EXPECT_FALSE(AfxGetClipboardFormatName(CF_TEXT, name));
}

TEST_F(Clipboard, TextCopiedInOneProgramIsPastedInTheOther) {
    // The explicit length keeps the final zero: 5 + 2 + 5 + 1 = 13 bytes.
    ASSERT_TRUE(Copy(&m_a, std::string("line1\r\nline2\0", 13)));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));  // without opening it
    EXPECT_FALSE(m_platform.m_clipboard.IsOpen());
    std::string pasted;
    ASSERT_TRUE(Paste(&m_b, CF_TEXT, pasted));
    EXPECT_EQ(pasted, std::string("line1\r\nline2\0", 13));
    UINT rtf = RegisterClipboardFormat("Rich Text Format");
    EXPECT_FALSE(IsClipboardFormatAvailable(rtf));
    EXPECT_FALSE(Paste(&m_b, rtf, pasted));

    // Another program offers Rich Text and text together.
    ASSERT_TRUE(m_platform.m_clipboard.PutFromOtherProgram(rtf, "{\\rtf1 x}"));
    // Passing true adds the text beside the Rich Text; the next paste still finds the first
    // format.
    ASSERT_TRUE(m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, "x", true));
    ASSERT_TRUE(Paste(&m_a, rtf, pasted));
    EXPECT_EQ(pasted, "{\\rtf1 x}");
    ASSERT_TRUE(Paste(&m_a, CF_TEXT, pasted));
    EXPECT_EQ(pasted, "x");
}

TEST_F(Clipboard, OpeningFailsWhileAnotherWindowOrProgramHasItOpen) {
    ASSERT_TRUE(m_a.OpenClipboard());
    EXPECT_FALSE(m_b.OpenClipboard());
    EXPECT_FALSE(Copy(&m_b, "lost"));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_TRUE(m_b.OpenClipboard());
    CloseClipboard();

    m_platform.m_clipboard.HoldOpenByOtherProgram(true);
    EXPECT_FALSE(m_a.OpenClipboard());
    EXPECT_FALSE(m_b.OpenClipboard());
    m_platform.m_clipboard.HoldOpenByOtherProgram(false);
    EXPECT_TRUE(Copy(&m_a, "kept"));
    EXPECT_EQ(m_platform.m_clipboard.GetBytes(CF_TEXT), "kept");
    EXPECT_EQ(MemTest::LiveBlocks(), m_nBlocks + 1);  // the refused copy freed its block
}

TEST_F(Clipboard, TheClipboardOwnsTheBlocksHandedToIt) {
    ASSERT_TRUE(Copy(&m_a, "one"));
    EXPECT_EQ(MemTest::LiveBlocks(), m_nBlocks + 1);
    ASSERT_TRUE(Copy(&m_a, "two"));  // emptying freed the first
    EXPECT_EQ(MemTest::LiveBlocks(), m_nBlocks + 1);

    ASSERT_TRUE(m_a.OpenClipboard());
    SetClipboardData(CF_TEXT, Block("three"));  // replaces without emptying
    EXPECT_EQ(MemTest::LiveBlocks(), m_nBlocks + 1);
    HGLOBAL h = GetClipboardData(CF_TEXT);
    EXPECT_EQ(Bytes(h), "three");
    EXPECT_EQ(GetClipboardData(CF_TEXT), h);  // the same block, still the clipboard's
    CloseClipboard();

    // Calls that need an open clipboard fail when it is closed; a block
    // handed over anyway is freed rather than lost.
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    // "four" is freed and "three" stays, so the count is still one above the baseline.
    EXPECT_EQ(SetClipboardData(CF_TEXT, Block("four")), nullptr);
    EXPECT_EQ(MemTest::LiveBlocks(), m_nBlocks + 1);
    EXPECT_EQ(m_platform.m_clipboard.GetBytes(CF_TEXT), "three");

    ASSERT_TRUE(m_a.OpenClipboard());
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(MemTest::LiveBlocks(), m_nBlocks);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

// A plain TEST builds no fixture and so no CHeadlessPlatform.
TEST(ClipboardMissing, WithoutABackendItCannotBeOpenedAndLosesNoBlock) {
    CDrawingView view;
    long nBlocks = MemTest::LiveBlocks();
    EXPECT_FALSE(view.OpenClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, Block("x")), nullptr);
    EXPECT_EQ(MemTest::LiveBlocks(), nBlocks);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

}  // namespace
