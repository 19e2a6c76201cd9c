// Print preview of the mail text: from File > Print Preview until its first
// page is drawn and shown (the job prepared, the whole text laid out for the
// page width, page 1 drawn), and the memory the open preview holds. Then
// the preview closes and the screen layout comes back, untimed.
#include <QPrinter>
#include <algorithm>

#include "bench_common.h"
#include "framework/qt/qt_print_preview.h"
#include "qt_bench_harness.h"

namespace {
constexpr int CX = 800, CY = 600;

void PreviewVellora(benchmark::State& state, const std::string& name) {
    CEditorUnderTest e(CX, CY);
    if (!e.Open(InputPath(name)) || e.doc.m_dwLength == 0) {
        state.SkipWithError("the file did not open");
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    long before = 0, peak = 0, held = 0;
    UINT nPages = 0;
    for (auto _ : state) {
        RunPendingEvents();
        ResetPeakResident();
        before = CurrentResidentBytes();
        StopWatch watch;
        CQtPrintPreview preview(&printer, &e.view, 1);
        if (!preview.Start()) {
            state.SkipWithError("the preview did not start");
            break;
        }
        preview.show();
        RunPendingEvents();
        const bool drawn = !preview.GetPageImages().empty();
        state.SetIterationTime(watch.Seconds());
        held = CurrentResidentBytes() - before;
        peak = std::max(peak, PeakResidentBytes());
        nPages = preview.GetPageCount();
        if (!drawn || preview.GetPagesDrawn() < 1) {
            state.SkipWithError("no page was drawn");
            break;
        }
        preview.End();
    }
    state.counters["bytes"] = double(e.doc.m_dwLength);
    state.counters["pages"] = double(nPages);
    state.counters["rss_before"] = double(before);
    state.counters["peak_rss"] = double(peak);
    state.counters["held_while_open"] = double(held);
}
}  // namespace

void RegisterPreviewBenchmarks() {
    WholeText(benchmark::RegisterBenchmark("Preview/vellora/quarter",
                                           [](benchmark::State& s) { PreviewVellora(s, "mail-q.txt"); }));
    WholeText(benchmark::RegisterBenchmark("Preview/vellora/half",
                                           [](benchmark::State& s) { PreviewVellora(s, "mail-h.txt"); }));
    WholeText(benchmark::RegisterBenchmark("Preview/vellora",
                                           [](benchmark::State& s) { PreviewVellora(s, "mail.txt"); }));
}
