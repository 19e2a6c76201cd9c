// The editor and its peer, QPlainTextEdit, set up the same way for the
// side-by-side benchmarks: the same client size, the same font (the editor's
// default screen font), the same text (the peer gets it decoded).
#pragma once
#include <QPlainTextEdit>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "document/vellora_doc.h"
#include "framework/qt/qt_font.h"
#include "framework/qt/qt_view_window.h"
#include "view/vellora_view.h"

// The document encoding of every input: the mail is Chinese mail in Big5.
// The rows of UTF-8 open the same text in UTF-8 (the inputs named -utf8).
constexpr int BENCH_ENCODING = ENC_BIG5;

// Runs the events that are waiting, the window updates among them, so that
// what a change invalidated is painted and shown as the event loop would.
void RunPendingEvents();

// The editor: a document and its view in a Qt view window whose client area
// is cx x cy pixels, shown (offscreen), wrap on.
class CEditorUnderTest {
public:
    CEditorUnderTest(int cx, int cy, int nEncoding = BENCH_ENCODING);
    ~CEditorUnderTest();
    CVelloraDoc doc;
    CVelloraView view;
    std::unique_ptr<CQtViewWindow> window;

    // Opens the file as File Open does and paints the first screen.
    BOOL Open(const std::string& path);
    // Puts the caret on the first byte of the display line that holds
    // dwOffset and scrolls it into view (no selection), then paints.
    void MoveCaretToLineOf(DWORD dwOffset);
    QSize ClientSize() const;
};

// QPlainTextEdit with a viewport of cx x cy pixels in the editor's font,
// without a frame, shown (offscreen).
class CPeerEdit {
public:
    CPeerEdit(int cx, int cy);
    QPlainTextEdit edit;
};

// The input file decoded for display as the editor decodes it (each unit
// through iconv, undecodable bytes as U+FFFD), with the bytes the editor
// drops on load (control bytes other than TAB and LF) left out.
QString DecodedInput(const std::string& name);
std::string InputPath(const std::string& name);
