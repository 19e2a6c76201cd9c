// Where characters begin and end under the document encoding, and the
// encoding commands.
#include <algorithm>
#include <array>

#include "document/hints.h"
#include "document/vellora_doc.h"
#include "framework/base/cmd_target.h"
#include "framework/text/dbcs.h"
#include "framework/text/grapheme_clusters.h"
#include "framework/text/utf8_chars.h"
#include "res/encoding_commands.h"

namespace {
// The text for reading: the caller's address, or the block held for the
// duration of one call.
class TextBytes {
public:
    TextBytes(HGLOBAL hText, const BYTE* lpText)
        : m_hText(lpText ? nullptr : hText), m_p(lpText ? lpText : GlobalLock(hText)) {}
    ~TextBytes() {
        if (m_hText)
            GlobalUnlock(m_hText);
    }
    TextBytes(const TextBytes&) = delete;
    TextBytes& operator=(const TextBytes&) = delete;
    const BYTE* get() const { return m_p; }

private:
    HGLOBAL m_hText;
    const BYTE* m_p;
};

bool IsLineBreak(BYTE b) { return b == '\n' || b == '\r'; }

// The start of the character (pair, byte, cluster) of p[0..n) that holds
// dwPos, walked from its display line's start; dwPos itself when one starts
// there.
DWORD CharStartAtOrBefore(int nEncoding, const BYTE* p, DWORD n, DWORD dwPos) {
    DWORD s = dwPos;
    while (s > 0 && !IsLineBreak(p[s - 1]))
        --s;
    while (s < dwPos) {
        const DWORD len = DWORD(DbcsUnitLength(nEncoding, p, s, n));
        if (s + len > dwPos)
            return s;
        s += len;
    }
    return dwPos;
}
}  // namespace

DWORD CVelloraDoc::CharLength(DWORD dwPos, const BYTE* lpText) const {
    if (std::uint64_t(dwPos) + 1 >= m_dwLength)
        return 1;
    TextBytes text(m_hText, lpText);
    if (!text.get())
        return 1;
    if (m_nEncoding == ENC_UTF8)
        return Utf8ClusterLength(text.get(), dwPos, m_dwLength);
    return IsDoubleBytePair(m_nEncoding, text.get()[dwPos], text.get()[dwPos + 1]) ? 2 : 1;
}

DWORD CVelloraDoc::PrevCharLength(DWORD dwPos, const BYTE* lpText) const {
    if (dwPos == 0 || dwPos > m_dwLength || m_nEncoding == ENC_LATIN1)
        return 1;
    TextBytes text(m_hText, lpText);
    const BYTE* p = text.get();
    if (!p || IsLineBreak(p[dwPos - 1]))
        return 1;
    // UTF-8 decodes backwards; a line break is a cluster boundary.
    if (m_nEncoding == ENC_UTF8)
        return dwPos - Utf8PrevClusterStart(p, 0, dwPos);
    // No decoding backwards: find the display line's start, then walk
    // forward by characters up to dwPos.
    DWORD start = dwPos;
    while (start > 0 && !IsLineBreak(p[start - 1]))
        --start;
    DWORD s = start;
    for (DWORD i = start; i < dwPos;) {
        s = i;
        i += DbcsUnitLength(m_nEncoding, p, i, m_dwLength);
    }
    return dwPos - s;
}

DWORD CVelloraDoc::PrevCodePointLength(DWORD dwPos, const BYTE* lpText) const {
    if (m_nEncoding != ENC_UTF8)
        return PrevCharLength(dwPos, lpText);
    if (dwPos == 0 || dwPos > m_dwLength)
        return 1;
    TextBytes text(m_hText, lpText);
    return text.get() ? DWORD(Utf8PrevCharLength(text.get(), 0, dwPos)) : 1;
}

DWORD CVelloraDoc::CaretStopAtOrAfter(DWORD dwPos, DWORD* pdwBreaks) const {
    if (pdwBreaks)
        *pdwBreaks = 0;
    if (m_nEncoding != ENC_UTF8 || dwPos == 0 || dwPos >= m_dwLength)
        return dwPos;
    TextBytes text(m_hText, nullptr);
    const BYTE* p = text.get();
    if (!p || p[dwPos - 1] == '\n')
        return dwPos;
    // Two ASCII bytes other than CR are always two clusters.
    if (p[dwPos - 1] < 0x80 && p[dwPos] < 0x80 && p[dwPos - 1] != '\r' && p[dwPos] != '\r')
        return dwPos;
    // The clusters around dwPos in the text without its soft breaks, which
    // the next wrap takes out where a cluster goes on across them: up to a
    // display line's worth of bytes each side, the paragraph's start a
    // boundary.
    constexpr DWORD WINDOW = 1024;
    std::array<BYTE, 2 * WINDOW> buf;
    std::array<DWORD, WINDOW> after;  // the offset behind each byte from dwPos on
    DWORD k0 = 0;
    for (DWORD i = dwPos; i > 0 && k0 < WINDOW && p[i - 1] != '\n'; --i)
        if (p[i - 1] != '\r')
            ++k0;
    DWORD n = 0;
    for (DWORD i = dwPos; i > 0 && n < k0; --i)
        if (p[i - 1] != '\r')
            buf[k0 - 1 - n++] = p[i - 1];
    for (DWORD i = dwPos; i < m_dwLength && n < k0 + WINDOW && p[i] != '\n'; ++i) {
        if (p[i] == '\r')
            continue;
        after[n - k0] = i + 1;
        buf[n++] = p[i];
    }
    if (k0 == 0 || n == k0)
        return dwPos;
    // The code point that holds the bytes on both sides of dwPos, if one
    // does (a typed byte completes a sequence), then its cluster.
    DWORD cpEnd = k0;
    for (DWORD back = 1; back <= 3 && back <= k0; ++back) {
        if ((buf[k0 - back] & 0xC0) == 0x80)
            continue;
        const int len = Utf8SequenceLength(buf.data(), k0 - back, n);
        if (DWORD(len) > back)
            cpEnd = k0 - back + DWORD(len);
        break;
    }
    const DWORD start = Utf8PrevClusterStart(buf.data(), 0, cpEnd);
    const DWORD end = start + Utf8ClusterLength(buf.data(), start, n);
    if (end <= k0)
        return dwPos;
    const DWORD dwStop = after[end - k0 - 1];
    if (pdwBreaks)
        *pdwBreaks = DWORD(std::count(p + dwPos, p + dwStop, BYTE('\r')));
    return dwStop;
}

void CVelloraDoc::KeepCaretOnClusterBoundary() {
    DWORD dwBreaks;
    const DWORD dwStop = CaretStopAtOrAfter(m_dwCaret, &dwBreaks);
    if (dwStop != m_dwCaret)
        SetCaret(dwStop, m_dwCaretLine + dwBreaks);
}

bool CVelloraDoc::TypedSequenceOpen(DWORD dwPos) const {
    if (m_nEncoding != ENC_UTF8 || dwPos == 0 || dwPos > m_dwLength || !m_hText)
        return false;
    TextBytes text(m_hText, nullptr);
    const BYTE* p = text.get();
    // The last bytes of the paragraph in front of dwPos, soft breaks left out.
    BYTE prefix[3];
    DWORD n = 0;
    for (DWORD i = dwPos; i > 0 && n < 3 && p[i - 1] != '\n'; --i)
        if (p[i - 1] != '\r')
            prefix[2 - n++] = p[i - 1];
    return Utf8SequenceOpenAt(prefix + 3 - n, n);
}

DWORD CVelloraDoc::CaretStopNear(DWORD dwPos) const {
    if (m_nEncoding == ENC_UTF8)
        return CaretStopAtOrAfter(dwPos);
    if (m_nEncoding == ENC_LATIN1 || dwPos == 0 || dwPos >= m_dwLength || !m_hText)
        return dwPos;
    TextBytes text(m_hText, nullptr);
    return CharStartAtOrBefore(m_nEncoding, text.get(), m_dwLength, dwPos);
}

void CVelloraDoc::SetEncoding(SHORT nEncoding, BOOL bTellViews) {
    if (nEncoding == m_nEncoding)
        return;
    m_nEncoding = nEncoding;
    // A caret that now stands inside a pair goes to the pair's first byte,
    // so that typing cannot split it. Neither byte is a line break.
    if (m_dwCaret > 0 && m_hText) {
        TextBytes text(m_hText, nullptr);
        m_dwCaret = CharStartAtOrBefore(m_nEncoding, text.get(), m_dwLength, m_dwCaret);
    }
    // The encoding chooses the glyphs and where a line may break: the soft
    // breaks are made again for the new pairing and every line is painted.
    if (!bTellViews)
        return;
    UpdateAllViews(nullptr, HINT_REWRAP_ALL, nullptr);
    UpdateAllViews(nullptr, HINT_REPAINT, nullptr);
}

BOOL CVelloraDoc::ReplaceTextConverted(const std::vector<TextSpan>& spans, SHORT nEncoding,
                                       LineEnds lineEnds) {
    if (!m_hText || m_dwLength == 0) {
        m_lineEnds = lineEnds;
        SetEncoding(nEncoding);
        return TRUE;
    }
    const SHORT nOldEncoding = m_nEncoding;
    const LineEnds oldLineEnds = m_lineEnds;
    CChangeGroup group(this);
    // Set before the spans' hints, so that the new bytes are wrapped in
    // their own encoding; not through SetEncoding, whose caret rule would
    // read the old bytes under the new pairing.
    m_nEncoding = nEncoding;
    m_lineEnds = lineEnds;
    if (!ReplaceSpans(spans)) {
        m_nEncoding = nOldEncoding;
        m_lineEnds = oldLineEnds;
        return FALSE;
    }
    return TRUE;
}

// Every item is enabled; the current encoding's item is checked.
void CVelloraDoc::RegisterEncodingCommands() {
    for (const ENCODINGCOMMAND& c : kEncodingCommands) {
        const SHORT nEncoding = SHORT(c.nEncoding);
        OnCommand(c.nID, [this, nEncoding] { SetEncoding(nEncoding); });
        OnUpdateCommand(c.nID, [this, nEncoding](CCmdUI* p) {
            p->Enable(TRUE);
            p->SetCheck(m_nEncoding == nEncoding);
        });
    }
}
