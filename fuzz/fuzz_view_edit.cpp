// Any bytes loaded into the headless view, then any sequence of typing,
// keys, mouse drags, clipboard commands, Wrap Text, the CR/LF tools,
// UUENCODE and UUDECODE Document, Find and Replace, size changes, scrolling
// and loads, with allocations failing where the input says. After every step
// the document's invariants hold, a caret moved by a key, the mouse or a Find
// stands on a character boundary (never inside a double-byte character;
// Right keeps a caret that an edit left inside one), a step that only moves,
// selects, finds, copies, scrolls or lays out changes no byte but soft
// breaks, an edit (typing, paste, Rich Text paste, Cut, UUENCODE and UUDECODE
// Document, Replace and Replace All, these against the rule of Find stated
// on characters, a load) leaves exactly the text it promises, and one whose
// memory failed leaves the text as it was (a load: empty) or, having got its
// memory on a second try, its full result.
#include "fuzz_support.h"
#include "view_steps.h"

namespace {
// A text for a message: printable bytes as they are, others in hex.
std::string Shown(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    for (char c : text.substr(0, 160)) {
        const BYTE b = BYTE(c);
        if (b >= 0x20 && b < 0x7f) {
            s += c;
        } else {
            s += "\\x";
            s += kHex[b >> 4];
            s += kHex[b & 15];
        }
    }
    return text.size() > 160 ? s + "..." : s;
}
}  // namespace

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
        if (s.bHasIntended) {
            const std::string after = WithoutSoftBreaks(h.Text());
            if (!s.bFaultHit)
                FUZZ_CHECK(after == s.intended, where + ": gave '" + Shown(after) + "' for '" +
                                                    Shown(s.intended) + "'");
            else
                FUZZ_CHECK(after == s.intended || after == s.onFault,
                           where + ": an allocation failed and the text went from '" + Shown(before) +
                               "' to '" + Shown(after) + "', not to '" + Shown(s.intended) + "'");
        }
    }
    return 0;
}
