// Copy of the whole mail text to the desktop clipboard (the offscreen
// platform's, in this process): the clipboard block, its raw bytes under the
// private type and its UTF-8 text/plain form. The peak resident memory over
// the process before the copy is kept as a counter beside the selection's
// size, and what stays held once the copy is done; against QPlainTextEdit's
// Copy of the same text, decoded.
#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

#include "bench_common.h"
#include "framework/qt/qt_clipboard.h"
#include "qt_bench_harness.h"

namespace {
constexpr int CX = 800, CY = 600;

// Times copy() with the clipboard emptied before each run, and keeps the
// peak and the held memory over the process before it as counters.
template <typename Copy>
void MeasureCopies(benchmark::State& state, double selected, Copy copy) {
    long before = 0, peak = 0, after = 0;
    for (auto _ : state) {
        QGuiApplication::clipboard()->clear();
        RunPendingEvents();
        ResetPeakResident();
        before = CurrentResidentBytes();
        StopWatch watch;
        copy();
        state.SetIterationTime(watch.Seconds());
        peak = std::max(peak, PeakResidentBytes());
        after = CurrentResidentBytes();
    }
    if (QGuiApplication::clipboard()->text().isEmpty())
        state.SkipWithError("nothing reached the clipboard");
    state.counters["selected_bytes"] = selected;
    state.counters["peak_over_before"] = double(peak - before);
    state.counters["kept_after"] = double(after - before);
    state.counters["peak_per_selected_byte"] = double(peak - before) / std::max(selected, 1.0);
    QGuiApplication::clipboard()->clear();
}

void CopyVellora(benchmark::State& state) {
    CQtClipboard clipboard;
    AfxSetClipboard(&clipboard);
    CEditorUnderTest editor(CX, CY);
    if (editor.Open(InputPath("mail.txt"))) {
        editor.view.OnEditSelectAll();
        RunPendingEvents();
        MeasureCopies(state, double(editor.doc.m_dwLength), [&] { editor.view.OnEditCopy(); });
    } else {
        state.SkipWithError("the file did not open");
    }
    AfxSetClipboard(nullptr);
}

void CopyPeer(benchmark::State& state) {
    const QString text = DecodedInput("mail.txt");
    CPeerEdit peer(CX, CY);
    peer.edit.setPlainText(text);
    peer.edit.selectAll();
    RunPendingEvents();
    MeasureCopies(state, double(text.toUtf8().size()), [&] { peer.edit.copy(); });
    peer.edit.clear();
}
}  // namespace

void RegisterCopyBenchmarks() {
    WholeText(benchmark::RegisterBenchmark("Copy/vellora", CopyVellora));
    WholeText(benchmark::RegisterBenchmark("Copy/qplaintextedit", CopyPeer));
}
