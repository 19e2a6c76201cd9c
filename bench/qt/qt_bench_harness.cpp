/*
 * Builds the two editors that the benchmarks compare and brings their text areas to the same pixel
 * size, so that the timings cover equal work. Both constructors show the widget first, run the
 * waiting events and then correct the outer size by what scroll bars and borders take from it.
 * Input files come from one directory; the peer gets their text stripped of control bytes and
 * decoded.
 */
#include "qt_bench_harness.h"

#include <QApplication>
#include <algorithm>

#include "bench_common.h"
#include "framework/window/dc.h"
#include "framework/qt/qt_image_device.h"
#include "framework/text/text_decoder.h"

namespace {
// Resizes the top-level widget until the inner widget is cx x cy.
void FitInner(QWidget& outer, const QWidget& inner, int cx, int cy) {
    // With 800 asked for and an inner width of 783, the outer widget grows by 17. The layout may
    // answer a resize differently than expected, so the size is measured again after the events;
    // four rounds at most keep an unreachable size from looping forever.
    for (int i = 0; i < 4 && inner.size() != QSize(cx, cy); ++i) {
        outer.resize(outer.width() + cx - inner.width(), outer.height() + cy - inner.height());
        RunPendingEvents();
    }
}
}  // namespace

void RunPendingEvents() { QApplication::processEvents(); }

CEditorUnderTest::CEditorUnderTest(int cx, int cy, int nEncoding) {
    doc.m_nEncoding = SHORT(nEncoding);
    view.m_bWrap = 1;
    view.SetDocument(&doc);
    window = std::make_unique<CQtViewWindow>(&view);
    window->resize(cx + 20, cy + 20);
    window->show();
    RunPendingEvents();
    FitInner(*window, *window->GetClientWidget(), cx, cy);
    view.OnInitialUpdate();
    window->GetClientWidget()->setFocus();
    RunPendingEvents();
}

CEditorUnderTest::~CEditorUnderTest() {
    // The window was built on a pointer to the view, so it goes first; the view then leaves the
    // document while both still exist.
    window.reset();
    view.SetDocument(nullptr);
}

QSize CEditorUnderTest::ClientSize() const { return window->GetClientWidget()->size(); }

BOOL CEditorUnderTest::Open(const std::string& path) {
    BOOL ok = doc.OnOpenDocument(path);
    RunPendingEvents();
    return ok;
}

void CEditorUnderTest::MoveCaretToLineOf(DWORD dwOffset) {
    DWORD line = 0, start = 0;
    if (doc.m_hText) {
        const BYTE* p = GlobalLock(doc.m_hText);
        dwOffset = std::min(dwOffset, doc.m_dwLength);
        for (DWORD i = 0; i < dwOffset; ++i) {
            if (p[i] == '\n' || p[i] == '\r') {
                ++line;
                start = i + 1;
            }
        }
        GlobalUnlock(doc.m_hText);
    }
    // The end of the text stays the end; any other offset goes back to the
    // start of its display line, a character boundary.
    doc.m_dwCaret = dwOffset == doc.m_dwLength ? dwOffset : start;
    doc.m_dwCaretLine = line;
    view.m_bSelection = FALSE;
    view.ScrollCaretIntoView();
    view.PlaceCaret();
    view.InvalidateRect(nullptr, TRUE);
    RunPendingEvents();
}

CPeerEdit::CPeerEdit(int cx, int cy) {
    edit.setFrameShape(QFrame::NoFrame);
    edit.setFont(ScreenDefaultFont()->GetQFont());
    edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit.resize(cx + 20, cy + 20);
    edit.show();
    RunPendingEvents();
    FitInner(edit, *edit.viewport(), cx, cy);
    edit.setFocus();
    RunPendingEvents();
}

std::string InputPath(const std::string& name) { return BenchInputDir() + "/" + name; }

QString DecodedInput(const std::string& name) {
    std::vector<BYTE> bytes = ReadInput(name);
    // CR goes too, so CR LF reaches the peer as a single LF.
    std::erase_if(bytes, [](BYTE b) { return b < 0x20 && b != '\t' && b != '\n'; });
    std::u32string text = GetTextDecoder(BENCH_ENCODING).Decode(bytes.data(), DWORD(bytes.size()));
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}
