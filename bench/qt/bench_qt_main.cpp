// vellora_bench_qt: the editor on the Qt backend, in its real default font,
// side by side with QPlainTextEdit in the same process. Runs on any Qt
// platform; scripts/bench.sh uses the offscreen one.
#include <QApplication>

#include "bench_common.h"
#include "framework/window/font.h"
#include "framework/qt/qt_font.h"

void RegisterOpenBenchmarks();
void RegisterKeystrokeBenchmarks();
void RegisterPaintBenchmarks();
void RegisterPageDownBenchmarks();
void RegisterCopyBenchmarks();
void RegisterPreviewBenchmarks();

namespace {
void RegisterAll() {
    // The open first: its peak memory is taken in a process that has not
    // yet held the other texts.
    RegisterOpenBenchmarks();
    RegisterKeystrokeBenchmarks();
    RegisterPaintBenchmarks();
    RegisterPageDownBenchmarks();
    RegisterCopyBenchmarks();
    RegisterPreviewBenchmarks();
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CQtFontFactory fonts;
    AfxSetFontFactory(&fonts);
    const int result = BenchMain(argc, argv, RegisterAll);
    AfxSetFontFactory(nullptr);
    return result;
}
