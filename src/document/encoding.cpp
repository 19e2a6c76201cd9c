// Where characters begin and end under the document encoding, and the six
// encoding commands.
#include "document/hints.h"
#include "document/vellora_doc.h"
#include "framework/cmd_target.h"
#include "framework/dbcs.h"
#include "res/resource.h"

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
}  // namespace

DWORD CVelloraDoc::CharLength(DWORD dwPos, const BYTE* lpText) const {
    if (std::uint64_t(dwPos) + 1 >= m_dwLength)
        return 1;
    TextBytes text(m_hText, lpText);
    if (!text.get())
        return 1;
    return IsDoubleBytePair(m_nEncoding, text.get()[dwPos], text.get()[dwPos + 1]) ? 2 : 1;
}

DWORD CVelloraDoc::PrevCharLength(DWORD dwPos, const BYTE* lpText) const {
    if (dwPos == 0 || dwPos > m_dwLength || m_nEncoding == ENC_LATIN1)
        return 1;
    TextBytes text(m_hText, lpText);
    const BYTE* p = text.get();
    if (!p || IsLineBreak(p[dwPos - 1]))
        return 1;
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

void CVelloraDoc::SetEncoding(SHORT nEncoding, BOOL bTellViews) {
    if (nEncoding == m_nEncoding)
        return;
    m_nEncoding = nEncoding;
    // A caret that now stands inside a pair goes to the pair's first byte,
    // so that typing cannot split it. Neither byte is a line break.
    if (m_dwCaret > 0 && m_hText) {
        TextBytes text(m_hText, nullptr);
        const BYTE* p = text.get();
        DWORD s = m_dwCaret;
        while (s > 0 && !IsLineBreak(p[s - 1]))
            --s;
        while (s < m_dwCaret) {
            DWORD n = DbcsUnitLength(m_nEncoding, p, s, m_dwLength);
            if (s + n > m_dwCaret) {
                m_dwCaret = s;
                break;
            }
            s += n;
        }
    }
    // The encoding chooses the glyphs and where a line may break: the soft
    // breaks are made again for the new pairing and every line is painted.
    if (!bTellViews)
        return;
    UpdateAllViews(nullptr, HINT_REWRAP_ALL, nullptr);
    UpdateAllViews(nullptr, HINT_REPAINT, nullptr);
}

void CVelloraDoc::OnEncLatin1() { SetEncoding(ENC_LATIN1); }
void CVelloraDoc::OnEncBig5() { SetEncoding(ENC_BIG5); }
void CVelloraDoc::OnEncGb() { SetEncoding(ENC_GB); }
void CVelloraDoc::OnEncSjis() { SetEncoding(ENC_SJIS); }
void CVelloraDoc::OnEncKsc() { SetEncoding(ENC_KSC); }
void CVelloraDoc::OnEncProprietary() { SetEncoding(ENC_PROPRIETARY); }

// Every item is enabled; the current encoding's item is checked.
void CVelloraDoc::OnUpdateEncLatin1(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_nEncoding == ENC_LATIN1);
}
void CVelloraDoc::OnUpdateEncBig5(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_nEncoding == ENC_BIG5);
}
void CVelloraDoc::OnUpdateEncGb(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_nEncoding == ENC_GB);
}
void CVelloraDoc::OnUpdateEncSjis(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_nEncoding == ENC_SJIS);
}
void CVelloraDoc::OnUpdateEncKsc(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_nEncoding == ENC_KSC);
}
void CVelloraDoc::OnUpdateEncProprietary(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_nEncoding == ENC_PROPRIETARY);
}

void CVelloraDoc::RegisterEncodingCommands() {
    OnCommand(ID_ENC_LATIN1, [this] { OnEncLatin1(); });
    OnCommand(ID_ENC_BIG5, [this] { OnEncBig5(); });
    OnCommand(ID_ENC_GB, [this] { OnEncGb(); });
    OnCommand(ID_ENC_SJIS, [this] { OnEncSjis(); });
    OnCommand(ID_ENC_KSC, [this] { OnEncKsc(); });
    OnCommand(ID_ENC_PROPRIETARY, [this] { OnEncProprietary(); });
    OnUpdateCommand(ID_ENC_LATIN1, [this](CCmdUI* p) { OnUpdateEncLatin1(p); });
    OnUpdateCommand(ID_ENC_BIG5, [this](CCmdUI* p) { OnUpdateEncBig5(p); });
    OnUpdateCommand(ID_ENC_GB, [this](CCmdUI* p) { OnUpdateEncGb(p); });
    OnUpdateCommand(ID_ENC_SJIS, [this](CCmdUI* p) { OnUpdateEncSjis(p); });
    OnUpdateCommand(ID_ENC_KSC, [this](CCmdUI* p) { OnUpdateEncKsc(p); });
    OnUpdateCommand(ID_ENC_PROPRIETARY, [this](CCmdUI* p) { OnUpdateEncProprietary(p); });
}
