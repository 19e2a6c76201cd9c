/*
 * Puts a document and its view into a headless window and gives tests the means to set them up,
 * drive them and check the state they are left in. The helpers for caret, selection and raw text
 * write the document's fields directly; those for caret and selection then have the view scroll
 * and place its caret. LineOf counts line breaks afresh from the bytes: it sets the line counters
 * and is also the measure the invariant check holds them to. The screen check compares the window
 * as updated step by step with a full repaint.
 */
#include "view_fixture.h"

#include <algorithm>
#include <cstring>

#include "framework/base/geometry.h"
#include "framework/headless/fake_font.h"

// Encoding, wrap and font are set before the window is created, so the first paint already uses
// them. The closing PaintAll brings the screen up to date, so that what a test then sees invalid
// comes from its own steps.
CViewHarness::CViewHarness(const ViewOptions& options) {
    m_doc.m_nEncoding = static_cast<SHORT>(options.encoding);
    m_view.m_bWrap = options.wrap;
    m_pWnd = std::make_unique<CHeadlessWindow>(&m_view, options.cx, options.cy);
    m_pWnd->m_defaultFont = options.font;
    m_view.SetDocument(&m_doc);
    m_pWnd->Create();
    if (options.focus)
        m_pWnd->SetFocus();
    m_pWnd->PaintAll();
}

CViewHarness::~CViewHarness() {
    // The window points to the view and the view to the document, so they are taken apart in that
    // order.
    m_pWnd.reset();
    m_view.SetDocument(nullptr);
}

void CViewHarness::Load(std::string_view text) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(text.size()));
    if (!text.empty())
        std::memcpy(GlobalLock(h), text.data(), text.size());
    GlobalUnlock(h);
    m_doc.LoadText(h, DWORD(text.size()));
    // LoadText leaves the block with the caller, so it is freed here.
    GlobalFree(h);
}

// Bypasses LoadText, so soft breaks and control bytes can be put in as they are. The bytes must
// not lie in the document's own block, which is freed before they are copied. A capacity below the
// length is raised: 5 bytes with 0 give 5, with 100 they leave 95 spare.
void CViewHarness::SetRawText(std::string_view bytes, DWORD dwCaret, DWORD dwCapacity) {
    if (m_doc.m_hText)
        GlobalFree(m_doc.m_hText);
    DWORD n = DWORD(bytes.size());
    dwCapacity = std::max(dwCapacity, n);
    m_doc.m_hText = GlobalAlloc(GMEM_MOVEABLE, dwCapacity);
    if (n)
        std::memcpy(GlobalLock(m_doc.m_hText), bytes.data(), n);
    GlobalUnlock(m_doc.m_hText);
    m_doc.m_dwCapacity = dwCapacity;
    m_doc.m_dwLength = n;
    m_doc.m_dwCaret = std::min(dwCaret, n);
    m_doc.m_dwCaretLine = LineOf(m_doc.m_dwCaret);
    m_doc.m_dwLineCount = LineOf(n) + 1;
}

// Soft breaks come out as '\r'. A null block and a block of no bytes both give an empty string;
// look at m_hText to tell them apart.
std::string CViewHarness::Text() const {
    if (!m_doc.m_hText)
        return std::string();
    const BYTE* p = GlobalLock(m_doc.m_hText);
    std::string s(reinterpret_cast<const char*>(p), m_doc.m_dwLength);
    GlobalUnlock(m_doc.m_hText);
    return s;
}

DWORD CViewHarness::LineOf(DWORD dwPos) const {
    if (!m_doc.m_hText)
        return 0;
    const BYTE* p = GlobalLock(m_doc.m_hText);
    DWORD n = 0;
    for (DWORD i = 0; i < dwPos && i < m_doc.m_dwLength; ++i)
        if (p[i] == '\n' || p[i] == '\r')
            ++n;
    GlobalUnlock(m_doc.m_hText);
    return n;
}

// Does not clear or redraw a selection, which is why Select ends the old one first.
void CViewHarness::MoveCaretTo(DWORD dwPos) {
    dwPos = std::min(dwPos, m_doc.m_dwLength);
    m_doc.m_dwCaret = dwPos;
    m_doc.m_dwCaretLine = LineOf(dwPos);
    m_view.ScrollCaretIntoView();
    m_view.PlaceCaret();
}

void CViewHarness::Select(DWORD dwAnchor, DWORD dwCaret) {
    if (m_view.m_bSelection)
        m_view.ClearSelection();
    MoveCaretTo(dwAnchor);
    m_view.m_bSelection = TRUE;
    // Read back from the document because MoveCaretTo has limited it: in a text of 5 bytes an
    // anchor of 99 becomes 5.
    m_view.m_dwAnchor = m_doc.m_dwCaret;
    DWORD dwOld = m_doc.m_dwCaret;
    dwCaret = std::min(dwCaret, m_doc.m_dwLength);
    m_doc.m_dwCaret = dwCaret;
    m_doc.m_dwCaretLine = LineOf(dwCaret);
    m_view.InvertRange(dwOld, dwCaret);
    m_view.ScrollCaretIntoView();
    m_view.PlaceCaret();
}

void CViewHarness::SetWrap(SHORT bWrap) {
    m_view.m_bWrap = bWrap;
    BOOL bChanged;
    {
        CPreparedDC dc(&m_view);
        bChanged = m_view.WrapAll(&dc, SHORT(ClientWidth()));
    }
    if (bChanged) {
        m_view.UpdateVScrollRange();
        m_view.ScrollCaretIntoView();
        m_view.InvalidateRect(nullptr, TRUE);
        m_view.PlaceCaret();
    }
}

::testing::AssertionResult CViewHarness::ScreenMatchesFreshPaint() {
    Wnd().PaintAll();
    if (Wnd().HasInvalid())
        return ::testing::AssertionFailure() << "the window is still invalid after 8 paints";
    CPixelImage fresh = Wnd().PaintFresh();
    if (fresh == Wnd().GetImage())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "screen differs from a fresh paint at " << Wnd().GetImage().DescribeDifference(fresh);
}

::testing::AssertionResult CViewHarness::InvariantsHold() const {
    const CVelloraDoc& d = m_doc;
    if (!d.m_hText) {
        if (d.m_dwLength || d.m_dwCaret || d.m_dwCaretLine || d.m_dwLineCount != 1)
            return ::testing::AssertionFailure() << "counters without a block";
        return ::testing::AssertionSuccess();
    }
    if (!(d.m_dwCaret <= d.m_dwLength && d.m_dwLength <= d.m_dwCapacity))
        return ::testing::AssertionFailure() << "caret " << d.m_dwCaret << ", length " << d.m_dwLength
                                             << ", capacity " << d.m_dwCapacity;
    // GlobalSize may report more than was asked for, so only a smaller block is an error.
    if (GlobalSize(d.m_hText) < d.m_dwCapacity)
        return ::testing::AssertionFailure() << "block smaller than the capacity";
    if (d.m_dwLineCount != LineOf(d.m_dwLength) + 1)
        return ::testing::AssertionFailure() << "line count " << d.m_dwLineCount << ", text has "
                                             << LineOf(d.m_dwLength) + 1;
    if (d.m_dwCaretLine != LineOf(d.m_dwCaret))
        return ::testing::AssertionFailure() << "caret line " << d.m_dwCaretLine << ", should be "
                                             << LineOf(d.m_dwCaret);
    if (m_view.m_bSelection && m_view.m_dwAnchor > d.m_dwLength)
        return ::testing::AssertionFailure() << "anchor " << m_view.m_dwAnchor << " beyond the text";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CViewHarness::CaretMatches() {
    const CCaretState& caret = Wnd().GetCaret();
    if (!m_view.m_bHasFocus)
        return caret.m_bCreated ? ::testing::AssertionFailure() << "a caret without the focus"
                                : ::testing::AssertionSuccess();
    if (!caret.m_bCreated)
        return ::testing::AssertionFailure() << "no caret while focused";
    bool bExpected;
    int x = 0, y = 0;
    if (!m_doc.m_hText) {
        bExpected = true;
    } else {
        DWORD top = TopLine();
        CPreparedDC dc(&m_view);
        int lh = LineHeight();
        // One more for a line cut off at the bottom: height 100 and line height 16 give 6 + 1 = 7.
        DWORD dwLines = DWORD(Wnd().GetImage().Height() / lh + 1);
        DWORD line = m_doc.m_dwCaretLine;
        bExpected = line >= top && line < top + dwLines;
        std::string text = Text();
        DWORD start = m_doc.m_dwCaret;
        while (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r')
            --start;
        x = -Wnd().GetScrollPos(SB_HORZ) +
            m_view.LineOut(&dc, 0, 0, 0, reinterpret_cast<const BYTE*>(text.data()), start,
                           m_doc.m_dwCaret, 0, 0, 0);
        // For a line above the top the subtraction wraps round, but then bExpected is false and
        // the position is not compared.
        y = int(line - top) * lh;
    }
    if (m_view.m_bSelection && m_view.m_dwAnchor != m_doc.m_dwCaret)
        bExpected = false;
    if (caret.IsVisible() != bExpected || (m_view.m_bCaretShown != FALSE) != bExpected)
        return ::testing::AssertionFailure() << "caret shown " << caret.IsVisible() << " (flag "
                                             << m_view.m_bCaretShown << "), expected " << bExpected;
    if (bExpected && (caret.m_x != x || caret.m_y != y))
        return ::testing::AssertionFailure() << "caret at (" << caret.m_x << ", " << caret.m_y
                                             << "), expected (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

int CViewHarness::GlyphAt(int x, int y) const { return ReadFakeGlyph(m_pWnd->GetImage(), x, y); }

std::string RandomUtf8Piece(std::mt19937& rng, bool bWellFormed) {
    static const char* const kPieces[] = {
        "\xE4\xB8\xAD",     "\xE3\x81\x82",     "\xED\x95\x9C", "\xEF\xBC\xA1",
        "\xC3\xA9",          "\xCF\x89",          "\xCC\x81",      "\xE2\x80\x8D",
        "\xF0\x9F\x91\x8D", "\xF0\x9F\x8F\xBD", "\xF0\x9F\x87\xAF", "\xE1\x84\x80",
        "\xE1\x85\xA1",     "\xEF\xBB\xBF",
        // Bytes UTF-8 cannot read: a stray continuation, a cut sequence, 0xFF.
        "\x80", "\xE4\xB8", "\xFF",
    };
    // The three malformed pieces have to stay last: leaving them out only shortens the range from
    // 17 to 14.
    const size_t n = std::size(kPieces) - (bWellFormed ? 3 : 0);
    return kPieces[std::uniform_int_distribution<size_t>(0, n - 1)(rng)];
}

std::string RandomText(std::mt19937& rng, int nEncoding, size_t nLength, int nCR) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123456789.,";
    std::string s;
    s.reserve(nLength);
    std::uniform_int_distribution<int> pick(0, 99);
    bool dbcs = nEncoding != ENC_LATIN1;
    while (s.size() < nLength) {
        // Out of 100: 12 spaces, 3 tabs, 3 line feeds. UTF-8 takes the next 28 for its pieces, so
        // it never reaches the double-byte branches, which split the same range into 22 pairs and
        // 6 lone bytes; the other 54 are letters (82 for Latin-1). A '\r' is decided apart, once
        // in nCR on average.
        int k = pick(rng);
        if (nCR > 0 && std::uniform_int_distribution<int>(0, nCR - 1)(rng) == 0) {
            s += '\r';
        } else if (k < 12) {
            s += ' ';
        } else if (k < 15) {
            s += '\t';
        } else if (k < 18) {
            s += '\n';
        } else if (nEncoding == ENC_UTF8 && k < 46) {
            s += RandomUtf8Piece(rng);
        } else if (dbcs && k < 40) {
            // A pair that forms a character under every double-byte encoding.
            s += char(0xB0 + pick(rng) % 0x40);
            s += char(0xA1 + pick(rng) % 0x5D);
        } else if (dbcs && k < 46) {
            // A lone high byte (pairs with whatever high byte follows).
            s += char(0x81 + pick(rng) % 0x7E);
        } else {
            s += kLetters[std::size_t(pick(rng)) % (sizeof kLetters - 1)];
        }
    }
    // A piece of several bytes can run past nLength; the cut may leave half a character at the
    // end.
    s.resize(nLength);
    return s;
}
