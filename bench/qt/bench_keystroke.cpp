// One typed character at the start, in the middle and at the end of the
// opened mail text, wrap on: OnChar with the document's hints, the re-wrap
// of the paragraph and the repaint of what changed, until the window is
// painted. The floor is the move of the same tail that the gapless block
// needs for every insertion. After each timed key a Backspace (not timed)
// puts the text back.
#include <cstring>

#include "bench_common.h"
#include "qt_bench_harness.h"

namespace {
enum Where { START, MIDDLE, END };

DWORD OffsetOf(Where where, DWORD dwLength) {
    switch (where) {
    case START: return 0;
    case MIDDLE: return dwLength / 2;
    default: return dwLength;
    }
}

CEditorUnderTest& MailEditor() {
    static CEditorUnderTest* editor = [] {
        auto* e = new CEditorUnderTest(800, 600);
        e->Open(InputPath("mail.txt"));
        return e;
    }();
    return *editor;
}

// The same mail in UTF-8.
CEditorUnderTest& Utf8MailEditor() {
    static CEditorUnderTest* editor = [] {
        auto* e = new CEditorUnderTest(800, 600, ENC_UTF8);
        e->Open(InputPath("mail-utf8.txt"));
        return e;
    }();
    return *editor;
}

void KeystrokeVellora(benchmark::State& state, Where where, bool bUtf8 = false) {
    CEditorUnderTest& e = bUtf8 ? Utf8MailEditor() : MailEditor();
    e.MoveCaretToLineOf(OffsetOf(where, e.doc.m_dwLength));
    const DWORD length = e.doc.m_dwLength, caret = e.doc.m_dwCaret;
    for (auto _ : state) {
        StopWatch watch;
        e.view.OnChar('a', 1, 0);
        RunPendingEvents();
        state.SetIterationTime(watch.Seconds());
        e.view.OnChar(8, 1, 0);
        RunPendingEvents();
    }
    if (e.doc.m_dwLength != length || e.doc.m_dwCaret != caret)
        state.SkipWithError("typing and Backspace did not leave the text as it was");
    state.counters["tail_bytes"] = double(length - caret);
}

void KeystrokeFloor(benchmark::State& state, Where where) {
    const DWORD length = MailEditor().doc.m_dwLength;
    std::vector<BYTE> block(length + 1, 'x');
    const DWORD at = OffsetOf(where, length);
    BYTE* p = block.data();
    for (auto _ : state) {
        StopWatch watch;
        std::memmove(p + at + 1, p + at, length - at);
        p[at] = 'a';
        benchmark::ClobberMemory();
        state.SetIterationTime(watch.Seconds());
        std::memmove(p + at, p + at + 1, length - at);
        benchmark::ClobberMemory();
    }
    state.counters["tail_bytes"] = double(length - at);
}

benchmark::internal::Benchmark* Micro(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
    return BenchSmoke() ? b->Iterations(1) : b;
}
}  // namespace

void RegisterKeystrokeBenchmarks() {
    const struct {
        const char* name;
        Where where;
    } places[] = {{"start", START}, {"middle", MIDDLE}, {"end", END}};
    for (const auto& place : places) {
        const Where where = place.where;
        Micro(benchmark::RegisterBenchmark((std::string("Keystroke/vellora/") + place.name).c_str(),
                                           [where](benchmark::State& s) { KeystrokeVellora(s, where); }));
        Micro(benchmark::RegisterBenchmark((std::string("Keystroke/vellora_utf8/") + place.name).c_str(),
                                           [where](benchmark::State& s) { KeystrokeVellora(s, where, true); }));
        Micro(benchmark::RegisterBenchmark((std::string("Keystroke/memmove_floor/") + place.name).c_str(),
                                           [where](benchmark::State& s) { KeystrokeFloor(s, where); }));
    }
}
