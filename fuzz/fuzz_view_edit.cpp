// Any bytes loaded into the headless view, then any sequence of typing,
// keys, mouse drags, clipboard commands, Wrap Text, the CR/LF tools,
// UUENCODE and UUDECODE Document, size changes, scrolling and loads, with
// allocations failing where the input says. After every step the document's
// invariants hold, a caret moved by a key or the mouse stands on a character
// boundary (never inside a double-byte character; Right keeps a caret that an
// edit left inside one), a step that only moves,
// selects, copies, scrolls or lays out changes no byte but soft breaks, and a
// step whose memory failed changes no byte either, where that is its promise.
#include "fuzz_support.h"
#include "view_steps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzReader r(data, size);
    MemTest::Reset();
    CViewHarness h(ViewFuzzOptions(r));
    h.Load(r.Bytes(400));
    for (int step = 0; step < 48 && !r.Empty(); ++step) {
        const std::string before = WithoutSoftBreaks(h.Text());
        const bool onBoundary = CaretOnBoundary(h);
        const ViewStep s = RunViewStep(h, r);
        const std::string where = "step " + std::to_string(step) + " (" + s.name + ")";
        const ::testing::AssertionResult invariants = h.InvariantsHold();
        FUZZ_CHECK(invariants, where + ": " + invariants.message());
        if (s.bMovedCaret && (onBoundary || !s.bStepsFromCaret))
            FUZZ_CHECK(CaretOnBoundary(h), where + ": caret inside a character");
        if (s.bKeepsText)
            FUZZ_CHECK(WithoutSoftBreaks(h.Text()) == before, where + ": the text changed");
        if (s.bFaultHit && s.bFaultKeepsText)
            FUZZ_CHECK(WithoutSoftBreaks(h.Text()) == before,
                       where + ": an allocation failed and the text changed");
    }
    return 0;
}
