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

void RecordMemory(benchmark::State& state, long before, long peak, long after, double selected) {
    state.counters["selected_bytes"] = selected;
    state.counters["peak_over_before"] = double(peak - before);
    state.counters["kept_after"] = double(after - before);
    state.counters["peak_per_selected_byte"] = double(peak - before) / std::max(selected, 1.0);
}

void CopyVellora(benchmark::State& state) {
    CQtClipboard clipboard;
    AfxSetClipboard(&clipboard);
    CEditorUnderTest editor(CX, CY);
    if (!editor.Open(InputPath("mail.txt"))) {
        state.SkipWithError("the file did not open");
        return;
    }
    editor.view.OnEditSelectAll();
    RunPendingEvents();
    long before = 0, peak = 0, after = 0;
    for (auto _ : state) {
        QGuiApplication::clipboard()->clear();
        RunPendingEvents();
        ResetPeakResident();
        before = CurrentResidentBytes();
        StopWatch watch;
        editor.view.OnEditCopy();
        state.SetIterationTime(watch.Seconds());
        peak = std::max(peak, PeakResidentBytes());
        after = CurrentResidentBytes();
    }
    if (QGuiApplication::clipboard()->text().isEmpty())
        state.SkipWithError("nothing reached the clipboard");
    RecordMemory(state, before, peak, after, double(editor.doc.m_dwLength));
    QGuiApplication::clipboard()->clear();
    AfxSetClipboard(nullptr);
}

void CopyPeer(benchmark::State& state) {
    const QString text = DecodedInput("mail.txt");
    CPeerEdit peer(CX, CY);
    peer.edit.setPlainText(text);
    peer.edit.selectAll();
    RunPendingEvents();
    long before = 0, peak = 0, after = 0;
    for (auto _ : state) {
        QGuiApplication::clipboard()->clear();
        RunPendingEvents();
        ResetPeakResident();
        before = CurrentResidentBytes();
        StopWatch watch;
        peer.edit.copy();
        state.SetIterationTime(watch.Seconds());
        peak = std::max(peak, PeakResidentBytes());
        after = CurrentResidentBytes();
    }
    RecordMemory(state, before, peak, after, double(text.toUtf8().size()));
    QGuiApplication::clipboard()->clear();
    peer.edit.clear();
}
}  // namespace

void RegisterCopyBenchmarks() {
    WholeText(benchmark::RegisterBenchmark("Copy/vellora", CopyVellora));
    WholeText(benchmark::RegisterBenchmark("Copy/qplaintextedit", CopyPeer));
}
