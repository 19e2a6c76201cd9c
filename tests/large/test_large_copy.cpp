// Copy of a selection whose clipboard form (LF as CR LF, and a NUL) would
// pass what a 32-bit block holds: refused quietly, the clipboard and the text
// kept, where a size cut to 32 bits would write far past a tiny block.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "framework/base/memory.h"
#include "framework/window/clipboard.h"
#include "view/view_fixture.h"

namespace {

unsigned long long AvailableMemory() {
    std::ifstream in("/proc/meminfo");
    std::string key, unit;
    unsigned long long kb = 0;
    while (in >> key >> kb >> unit)
        if (key == "MemAvailable:")
            return kb * 1024;
    return 0;
}

TEST(LargeCopy, ASelectionBeyondWhatABlockHoldsIsRefusedAndChangesNothing) {
    // 2^31 LF bytes go out as 2^32 bytes and a NUL.
    constexpr DWORD N = 1u << 31;
    if (AvailableMemory() < N + (512ull << 20))
        GTEST_SKIP() << "needs 2.5 GiB of available memory";
    CViewHarness h;
    h.m_platform.m_clipboard.PutFromOtherProgram(CF_TEXT, std::string("kept\0", 5));

    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, N);
    ASSERT_NE(hText, nullptr);
    std::memset(GlobalLock(hText), '\n', N);
    GlobalUnlock(hText);
    GlobalFree(h.m_doc.m_hText);
    h.m_doc.m_hText = hText;
    h.m_doc.m_dwLength = h.m_doc.m_dwCapacity = N;
    h.m_doc.m_dwLineCount = N + 1;
    h.m_doc.m_dwCaret = h.m_doc.m_dwCaretLine = 0;
    h.m_view.m_bSelection = TRUE;
    h.m_view.m_dwAnchor = N;

    const long live = MemTest::LiveBlocks();
    h.m_view.OnEditCopy();
    EXPECT_EQ(h.m_platform.m_clipboard.GetBytes(CF_TEXT), std::string("kept\0", 5));
    EXPECT_EQ(MemTest::LiveBlocks(), live);
    // Cut keeps the bytes when its copy fails.
    h.m_view.OnEditCut();
    EXPECT_EQ(h.m_doc.m_dwLength, N);
    EXPECT_EQ(h.m_platform.m_clipboard.GetBytes(CF_TEXT), std::string("kept\0", 5));
}

}  // namespace
