// Convert To (Options > Document Encoding): the dialog's account of what a
// conversion loses, then the conversion itself, one step of the history
// that gives back the old bytes, encoding and line ends; and the offer made
// when typed, committed or pasted text holds characters the encoding lacks.
//
// The text is converted in its saved form (soft breaks taken out) and cut
// at the caret and the selection's anchor, each piece converted on its own:
// a cut between characters changes nothing of the result, and the pieces'
// new lengths say where caret and anchor stand in the new text.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/base/format_text.h"
#include "framework/docview/app.h"
#include "framework/docview/app_host.h"
#include "framework/i18n/translation.h"
#include "framework/text/text_conversion.h"
#include "framework/text/text_decoder.h"
#include "res/resource.h"
#include "view/convert_dlg.h"
#include "view/unwritable_names.h"
#include "view/vellora_view.h"
#include "view/view_text.h"

namespace {

// How many characters the dialog lists of each kind.
constexpr size_t ACCOUNT_POSITIONS = CONVERT_ACCOUNT_LINES;

// Feeds the saved form of [dwFrom, dwTo) of the text to the converter.
void FeedSavedForm(CTextConverter& conv, const BYTE* p, DWORD dwFrom, DWORD dwTo, std::string& out) {
    DWORD s = dwFrom;
    for (DWORD i = dwFrom; i < dwTo; ++i) {
        if (p[i] != CH_CR)
            continue;
        conv.Feed(p + s, i - s, out);
        s = i + 1;
    }
    conv.Feed(p + s, dwTo - s, out);
}

std::string EncodingName(int nEncoding) { return AfxLoadString(IDS_ENCODING_NAME + UINT(nEncoding)); }

}  // namespace

void CVelloraView::OnEncConvert() {
    CVelloraDoc* pDoc = GetDocument();
    const int nSource = pDoc->m_nEncoding;
    CConvertDlg dlg(nSource, pDoc->m_lineEnds,
                    [pDoc, nSource](int nTarget, const std::string& strReplacement, ConversionAccount& account) {
                        CTextConverter conv;
                        if (!conv.Open(TextCharset::Encoding(nSource), TextCharset::Encoding(nTarget),
                                       strReplacement, ACCOUNT_POSITIONS))
                            return false;
                        conv.SetCountOnly(true);
                        std::string none;
                        CTextLock text(pDoc);
                        if (const BYTE* p = text.get())
                            FeedSavedForm(conv, p, 0, pDoc->m_dwLength, none);
                        conv.Finish(none);
                        account = conv.Account();
                        return true;
                    });
    if (dlg.DoModal() != IDOK)
        return;
    ConvertDocument(dlg.m_nTarget, dlg.m_strReplacement, dlg.ChosenLineEnds());
}

BOOL CVelloraView::ConvertDocument(int nTarget, const std::string& strReplacement, LineEnds lineEnds) {
    CVelloraDoc* pDoc = GetDocument();
    const int nSource = pDoc->m_nEncoding;
    if (nTarget == nSource && lineEnds == pDoc->m_lineEnds)
        return TRUE;
    CTextConverter conv;
    if (!conv.Open(TextCharset::Encoding(nSource), TextCharset::Encoding(nTarget), strReplacement, 0))
        return FALSE;
    // The pieces: up to the first of caret and anchor, between them, the rest.
    const DWORD dwCaret = pDoc->m_dwCaret;
    const DWORD dwAnchor = m_bSelection ? std::min(m_dwAnchor, pDoc->m_dwLength) : dwCaret;
    const DWORD dwLow = std::min(dwCaret, dwAnchor), dwHigh = std::max(dwCaret, dwAnchor);
    std::string pieces[3];
    std::uint64_t qwOld = 0;
    try {
        CTextLock text(pDoc);
        if (const BYTE* p = text.get()) {
            const DWORD cuts[4] = {0, dwLow, dwHigh, pDoc->m_dwLength};
            for (int k = 0; k < 3; ++k) {
                FeedSavedForm(conv, p, cuts[k], cuts[k + 1], pieces[k]);
                conv.Finish(pieces[k]);
                conv.Reset();
            }
        }
        qwOld = pDoc->m_dwLength;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    const std::uint64_t qwNew = pieces[0].size() + pieces[1].size() + pieces[2].size();
    if (!KeepsUndoOrAsks(qwOld + qwNew, 3))
        return FALSE;
    const bool bSelection = m_bSelection && dwLow != dwHigh;
    std::vector<CVelloraDoc::TextSpan> spans = {
        {0, dwLow, pieces[0]}, {dwLow, dwHigh, pieces[1]}, {dwHigh, pDoc->m_dwLength, pieces[2]}};
    if (m_bSelection)
        ClearSelection();
    if (!pDoc->ReplaceTextConverted(spans, SHORT(nTarget), lineEnds))
        return FALSE;
    // The spans keep the caret where its piece ends; the anchor is found
    // again in the new text, which the hints have wrapped.
    if (bSelection) {
        CUndoHistory& history = pDoc->GetUndoHistory();
        const DWORD dwSavedLow = DWORD(pieces[0].size());
        const DWORD dwSavedHigh = DWORD(pieces[0].size() + pieces[1].size());
        m_dwAnchor = history.TextOffset(dwAnchor == dwLow ? dwSavedLow : dwSavedHigh);
        m_bSelection = TRUE;
    }
    RefreshWholeText();
    return TRUE;
}

BOOL CVelloraView::OnUnwritableText(const std::u32string& text) {
    const int nEncoding = GetDocument()->m_nEncoding;
    const std::string names = NameUnwritable(nEncoding, text);
    if (names.empty())
        return TRUE;
    const std::string prompt =
        FormatText(AfxTr("These characters cannot be written in %1: %2\n\nConvert the text to UTF-8 first, "
                         "so that nothing is lost, or write each of them as \"?\"?"),
                   {EncodingName(nEncoding), names});
    const std::vector<std::string> buttons = {AfxTr("Convert to &UTF-8"), AfxTr("Write as &?"), AfxTr("Cancel")};
    switch (AfxMessageBoxButtons(prompt, MB_ICONQUESTION, buttons)) {
    case 0: return ConvertDocument(ENC_UTF8, "?", GetDocument()->m_lineEnds);
    case 1: return TRUE;
    default: return FALSE;
    }
}
