// The screen oracle as a fuzz target: after every step of a sequence the
// input chooses (the steps of the view edit target), painting what is
// invalid gives exactly the image of a fresh full paint of the same state,
// the system caret is where the view's rule puts it, and the scroll
// positions stay inside their ranges.
#include "fuzz_support.h"
#include "view_steps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzReader r(data, size);
    MemTest::Reset();
    CViewHarness h(ViewFuzzOptions(r));
    h.Load(r.Bytes(400));
    for (int step = -1; step < 32 && !r.Empty(); ++step) {
        const std::string name = step < 0 ? std::string("load") : RunViewStep(h, r).name;
        const std::string where = "step " + std::to_string(step) + " (" + name + ")";
        ::testing::AssertionResult ok = h.ScreenMatchesFreshPaint();
        FUZZ_CHECK(ok, where + ": " + ok.message());
        ok = h.CaretMatches();
        FUZZ_CHECK(ok, where + ": " + ok.message());
        const int vpos = h.Wnd().GetScrollPos(SB_VERT), hpos = h.Wnd().GetScrollPos(SB_HORZ);
        FUZZ_CHECK(vpos >= 0 && vpos <= h.m_view.m_nVScrollMax, where + ": vertical position");
        FUZZ_CHECK(hpos >= 0 && hpos <= h.m_view.m_nHScrollMax, where + ": horizontal position");
    }
    return 0;
}
