// Page Down from the top of the opened mail text, 1000 pages, each until the
// window shows the new page, in a client area of 800 x 600: the editor's
// Page Down key against QPlainTextEdit's. The time given is per page.
#include <QApplication>
#include <QKeyEvent>

#include "bench_common.h"
#include "framework/window/messages.h"
#include "qt_bench_harness.h"

namespace {
constexpr int CX = 800, CY = 600;

int Pages() { return BenchSmoke() ? 10 : 1000; }

benchmark::internal::Benchmark* PerPage(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
    return b->Iterations(1);
}

void PageDownVellora(benchmark::State& state) {
    CEditorUnderTest e(CX, CY);
    e.Open(InputPath("mail.txt"));
    const int pages = Pages();
    for (auto _ : state) {
        e.MoveCaretToLineOf(0);
        StopWatch watch;
        for (int i = 0; i < pages; ++i) {
            e.view.OnKeyDown(VK_NEXT, 1, 0);
            RunPendingEvents();
        }
        state.SetIterationTime(watch.Seconds() / pages);
    }
    state.counters["caret_line"] = double(e.doc.m_dwCaretLine);
}

void PageDownPeer(benchmark::State& state) {
    CPeerEdit peer(CX, CY);
    peer.edit.setPlainText(DecodedInput("mail.txt"));
    RunPendingEvents();
    const int pages = Pages();
    for (auto _ : state) {
        peer.edit.moveCursor(QTextCursor::Start);
        RunPendingEvents();
        StopWatch watch;
        for (int i = 0; i < pages; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QApplication::sendEvent(&peer.edit, &press);
            RunPendingEvents();
        }
        state.SetIterationTime(watch.Seconds() / pages);
    }
    state.counters["cursor_block"] = peer.edit.textCursor().blockNumber();
    peer.edit.clear();
}
}  // namespace

void RegisterPageDownBenchmarks() {
    PerPage(benchmark::RegisterBenchmark("PageDown/vellora", PageDownVellora));
    PerPage(benchmark::RegisterBenchmark("PageDown/qplaintextedit", PageDownPeer));
}
