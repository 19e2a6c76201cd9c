// Opening the mail text: File Open's load and filter, the re-wrap of the
// whole text at 800 pixels in the real font, and the first paint; against
// QPlainTextEdit::setPlainText of the same text, decoded, and its first
// paint. The peak resident memory of each open is kept as a counter. For
// the 1.5 GB text, the reads alone too: the floor the 512-byte pieces set.
#include <algorithm>

#include "bench_common.h"
#include "qt_bench_harness.h"

namespace {
constexpr int CX = 800, CY = 600;

void RecordMemory(benchmark::State& state, long before, long peak) {
    state.counters["rss_before"] = double(before);
    state.counters["peak_rss"] = double(peak);
    state.counters["peak_over_before"] = double(peak - before);
}

void OpenVellora(benchmark::State& state, const std::string& name, int nEncoding = BENCH_ENCODING) {
    CEditorUnderTest editor(CX, CY, nEncoding);
    const std::string path = InputPath(name);
    long before = 0, peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        editor.doc.OnNewDocument();
        RunPendingEvents();
        ResetPeakResident();
        before = CurrentResidentBytes();
        StopWatch watch;
        const BOOL ok = editor.Open(path);
        state.SetIterationTime(watch.Seconds());
        cpu += watch.CpuSeconds();
        peak = std::max(peak, PeakResidentBytes());
        if (!ok || editor.doc.m_dwLength == 0) {
            state.SkipWithError("the file did not open");
            break;
        }
    }
    RecordMemory(state, before, peak);
    state.counters["bytes"] = double(editor.doc.m_dwLength);
    state.counters["lines"] = double(editor.doc.m_dwLineCount);
    state.counters["client_width"] = editor.ClientSize().width();
    state.counters["cpu_seconds"] = cpu / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// The part of the open that File Open's rule fixes: the file read into a
// new block in 512-byte pieces, nothing else (no filter, no wrap).
void ReadPieces(benchmark::State& state, const std::string& name) {
    CEditorUnderTest editor(CX, CY);
    const std::string path = InputPath(name);
    for (auto _ : state) {
        DWORD dwLength = 0;
        StopWatch watch;
        HGLOBAL hBlock = editor.doc.ReadFileBlock(path, dwLength);
        state.SetIterationTime(watch.Seconds());
        GlobalFree(hBlock);
        if (!hBlock) {
            state.SkipWithError("the file could not be read");
            break;
        }
        state.counters["bytes"] = double(dwLength);
    }
}

// The rest of the open, after the reads: the file's block made the text
// (filter, line count), the wrap of the whole text and the first paint, as
// OnOpenDocument does them; the block is read again, untimed, each time.
void AfterTheReads(benchmark::State& state, const std::string& name) {
    CEditorUnderTest editor(CX, CY);
    const std::string path = InputPath(name);
    for (auto _ : state) {
        editor.doc.OnNewDocument();
        RunPendingEvents();
        DWORD dwLength = 0;
        HGLOBAL hBlock = editor.doc.ReadFileBlock(path, dwLength);
        if (!hBlock) {
            state.SkipWithError("the file could not be read");
            break;
        }
        StopWatch watch;
        editor.doc.AdoptFileBlock(hBlock, dwLength);
        RunPendingEvents();
        state.SetIterationTime(watch.Seconds());
    }
    state.counters["bytes"] = double(editor.doc.m_dwLength);
}

void OpenPeer(benchmark::State& state, const std::string& name) {
    static const QString text = DecodedInput(name);
    CPeerEdit peer(CX, CY);
    long before = 0, peak = 0;
    for (auto _ : state) {
        peer.edit.clear();
        RunPendingEvents();
        ResetPeakResident();
        before = CurrentResidentBytes();
        StopWatch watch;
        peer.edit.setPlainText(text);
        RunPendingEvents();
        state.SetIterationTime(watch.Seconds());
        peak = std::max(peak, PeakResidentBytes());
    }
    RecordMemory(state, before, peak);
    state.counters["blocks"] = peer.edit.blockCount();
    state.counters["viewport_width"] = peer.edit.viewport()->width();
    peer.edit.clear();
}
}  // namespace

void RegisterOpenBenchmarks() {
    // The quarter and the half first, for the growth; then the full open.
    WholeText(benchmark::RegisterBenchmark("Open/vellora/quarter",
                                           [](benchmark::State& s) { OpenVellora(s, "mail-q.txt"); }));
    WholeText(benchmark::RegisterBenchmark("Open/vellora/half",
                                           [](benchmark::State& s) { OpenVellora(s, "mail-h.txt"); }));
    WholeText(benchmark::RegisterBenchmark("Open/vellora",
                                           [](benchmark::State& s) { OpenVellora(s, "mail.txt"); }));
    // The same mail in UTF-8, side by side with Open/vellora.
    WholeText(benchmark::RegisterBenchmark("Open/vellora_utf8", [](benchmark::State& s) {
        OpenVellora(s, "mail-utf8.txt", ENC_UTF8);
    }));
    WholeText(benchmark::RegisterBenchmark("Open/vellora/after_the_reads",
                                           [](benchmark::State& s) { AfterTheReads(s, "mail.txt"); }));
    WholeText(benchmark::RegisterBenchmark("Open/qplaintextedit",
                                           [](benchmark::State& s) { OpenPeer(s, "mail.txt"); }));
    // The 1.5 GB text that scripts/bench.sh makes of the mail (22 M lines);
    // a family of its own, so that the smoke run and "^Open/" leave it out.
    benchmark::RegisterBenchmark("OpenBig/vellora",
                                 [](benchmark::State& s) { OpenVellora(s, "mail-big.txt"); })
        ->UseManualTime()
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("OpenBig/after_the_reads",
                                 [](benchmark::State& s) { AfterTheReads(s, "mail-big.txt"); })
        ->UseManualTime()
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("OpenBig/read_512_byte_pieces",
                                 [](benchmark::State& s) { ReadPieces(s, "mail-big.txt"); })
        ->UseManualTime()
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
}
