// The headless harness for the view tests: a platform (fake fonts, memory
// clipboard, scripted dialogs), a document, a view and a headless window of
// a chosen size, created as the framework creates them and (by default)
// holding the focus. Helpers load text, move the caret and select, paint, and
// check the screen against a fresh full paint and the document against its
// invariants.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "document/vellora_doc.h"
#include "framework/text/dbcs.h"
#include "framework/window/dc.h"
#include "framework/headless/headless_platform.h"
#include "framework/headless/headless_window.h"
#include "view/vellora_view.h"

struct ViewOptions {
    int cx = 200;  // client width
    int cy = 160;  // client height (10 lines of the default font)
    bool focus = true;
    // The screen's default font: letters 10 pixels, space 5, pairs 20, line
    // height 16.
    CFakeFontMetrics font;
    int encoding = ENC_LATIN1;
    SHORT wrap = 0;  // m_bWrap before the window is created
};

class CViewHarness {
public:
    explicit CViewHarness(const ViewOptions& options = ViewOptions());
    ~CViewHarness();
    CViewHarness(const CViewHarness&) = delete;
    CViewHarness& operator=(const CViewHarness&) = delete;

    CHeadlessPlatform m_platform;
    CVelloraDoc m_doc;
    CVelloraView m_view;
    std::unique_ptr<CHeadlessWindow> m_pWnd;
    CHeadlessWindow& Wnd() { return *m_pWnd; }

    // Text.
    // Loads bytes as a file load does (filtered; hints 4, 5, 0). Does not paint.
    void Load(std::string_view text);
    // Puts the bytes in as they stand (CR kept), with the capacity given (at
    // least the length) and the caret at dwCaret; sends no hint.
    void SetRawText(std::string_view bytes, DWORD dwCaret = 0, DWORD dwCapacity = 0);
    std::string Text() const;
    // Number of LF and CR bytes in [0, dwPos).
    DWORD LineOf(DWORD dwPos) const;

    // Caret and selection as the keyboard and mouse code set them: the
    // caret offset and line written directly, then ScrollCaretIntoView and
    // PlaceCaret. Select starts a selection at dwAnchor (ending any other)
    // and moves the caret to dwCaret with the highlight toggled.
    void MoveCaretTo(DWORD dwPos);
    void Select(DWORD dwAnchor, DWORD dwCaret);
    // m_bWrap set, the whole text wrapped again and refreshed as Wrap Text
    // does when the layout changed.
    void SetWrap(SHORT bWrap);

    // Painting and checks.
    int Paint() { return Wnd().PaintAll(); }
    // Paints what is invalid and compares the image with a fresh full paint.
    ::testing::AssertionResult ScreenMatchesFreshPaint();
    // The document's counters against its text, the anchor inside it.
    ::testing::AssertionResult InvariantsHold() const;
    // The system caret against the view's rule: shown exactly when the
    // caret's line is in the window and no non-empty selection exists, at
    // the x of the caret's offset.
    ::testing::AssertionResult CaretMatches();

    // Geometry.
    int LineHeight() { return m_view.GetLineHeight(); }
    DWORD TopLine() { return m_view.GetTopLine(); }
    int ClientWidth() { return Wnd().GetImage().Width(); }
    // The byte drawn in the text cell at (x, y) of the client image (-1: none).
    int GlyphAt(int x, int y) const;
};

// A client context of the view, prepared by the view (its font and the
// document encoding selected).
class CPreparedDC : public CClientDC {
public:
    explicit CPreparedDC(CVelloraView* pView) : CClientDC(pView) { pView->OnPrepareDC(this); }
};

// Random text for the view tests: letters, spaces, tabs, line feeds and,
// under a double-byte encoding, byte pairs that form characters together
// with lone high bytes. nCR > 0 adds soft breaks (CR) about one in nCR.
std::string RandomText(std::mt19937& rng, int nEncoding, size_t nLength, int nCR = 0);

// A piece of UTF-8 text: a wide or a narrow letter, a combining mark, a
// joiner, an emoji with or without its modifier, a regional indicator, a
// conjoining jamo, or (unless bWellFormed) bytes of no well-formed sequence.
std::string RandomUtf8Piece(std::mt19937& rng, bool bWellFormed = false);
