// One full paint of a 1600 x 1000 client area of Chinese text mixed with
// ASCII, wrap on, until it is on the (offscreen) screen: the editor's erase,
// OnDraw and the copy of its client image to the widget, against
// QPlainTextEdit painting its viewport of the same size with the same text.
#include "bench_common.h"
#include "qt_bench_harness.h"

namespace {
constexpr int CX = 1600, CY = 1000;

benchmark::internal::Benchmark* Micro(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond);
    return BenchSmoke() ? b->Iterations(1) : b;
}

void PaintVellora(benchmark::State& state, const char* name, int nEncoding) {
    CEditorUnderTest e(CX, CY, nEncoding);
    e.Open(InputPath(name));
    QWidget* client = e.window->GetClientWidget();
    for (auto _ : state) {
        StopWatch watch;
        e.view.InvalidateRect(nullptr, TRUE);
        client->repaint();
        state.SetIterationTime(watch.Seconds());
    }
    state.counters["client_width"] = e.ClientSize().width();
    state.counters["client_height"] = e.ClientSize().height();
}

void PaintPeer(benchmark::State& state) {
    CPeerEdit peer(CX, CY);
    peer.edit.setPlainText(DecodedInput("cjk.txt"));
    RunPendingEvents();
    QWidget* viewport = peer.edit.viewport();
    for (auto _ : state) {
        StopWatch watch;
        viewport->repaint();
        state.SetIterationTime(watch.Seconds());
    }
    state.counters["client_width"] = viewport->width();
    state.counters["client_height"] = viewport->height();
}
}  // namespace

void RegisterPaintBenchmarks() {
    Micro(benchmark::RegisterBenchmark(
        "Paint/vellora", [](benchmark::State& s) { PaintVellora(s, "cjk.txt", BENCH_ENCODING); }));
    // The same text in UTF-8.
    Micro(benchmark::RegisterBenchmark(
        "Paint/vellora_utf8", [](benchmark::State& s) { PaintVellora(s, "cjk-utf8.txt", ENC_UTF8); }));
    Micro(benchmark::RegisterBenchmark("Paint/qplaintextedit", PaintPeer));
}
