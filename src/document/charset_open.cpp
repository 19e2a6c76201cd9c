// Opening (or reloading) a file that the load filter would damage. The
// filter drops every control byte but TAB and LF; a file whose bytes it
// would lose (not counting the CR of a CR LF pair) is asked about first,
// whether or not Detect on Open is on; with it on, so is a file that loses
// nothing but is in a charset the editor would show other characters for. A mail charset the editor does not keep as it is
// (ISO-2022-JP, UTF-16 with its mark, or another the detector names) is
// offered converted, into UTF-8 or the nearest of the editor's encodings,
// as a copy without a path, so that the file is never written over unless
// the user picks it in Save As; any other file is offered as it is, the
// bytes to be dropped counted, or not at all.
#include <cstring>
#include <string_view>

#include "document/file_charset.h"
#include "document/kept_bytes.h"
#include "document/loss_account_text.h"
#include "document/vellora_doc.h"
#include "framework/base/format_text.h"
#include "framework/base/memory.h"
#include "framework/docview/app_host.h"
#include "framework/files/shown_name.h"
#include "framework/i18n/translation.h"
#include "framework/text/dbcs.h"
#include "framework/text/text_conversion.h"

namespace {

std::string FileName(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    return ShownFileName(slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace

CVelloraDoc::OpenChoice CVelloraDoc::AskHowToOpen(const std::string& path, HGLOBAL hBlock, DWORD dwLength,
                                                  int nShown) {
    DWORD dwLost = 0;
    CFileCharset charset;
    if (const BYTE* p = GlobalLock(hBlock)) {
        dwLost = CountLostBytes(p, dwLength);
        if (dwLost != 0)
            charset = ForeignCharsetOf(p, dwLength);
        else if (IsDetectOnOpen())
            charset = MisreadCharsetOf(p, dwLength, nShown);
        GlobalUnlock(hBlock);
    }
    if (dwLost == 0 && charset.strName.empty())
        return OpenChoice::AsItIs;

    const std::string name = AfxMessagePath(FileName(path));
    const std::string lost = std::to_string(dwLost);
    if (charset.strName.empty()) {
        const std::string text = FormatText(
            AfxTr("%1 holds %2 bytes that the editor does not keep (control bytes other than TAB "
                  "and the line ends, or a CR without an LF). Opened anyway, they are dropped, and "
                  "saving writes the file without them."),
            {name, lost});
        const int n = AfxMessageBoxButtons(text, MB_ICONEXCLAMATION, {AfxTr("Open &Anyway"), AfxTr("Cancel")});
        return n == 0 ? OpenChoice::AsItIs : OpenChoice::Cancelled;
    }

    // UTF-8 first, the default: it keeps every character.
    std::vector<int> targets = {ENC_UTF8};
    if (charset.nNearest >= 0)
        targets.push_back(charset.nNearest);
    std::vector<std::string> buttons;
    for (int nTarget : targets)
        buttons.push_back(FormatText(AfxTr("Convert to %1"), {TextCharset::Encoding(nTarget).Describe()}));
    buttons.push_back(AfxTr("Open &Anyway"));
    buttons.push_back(AfxTr("Cancel"));
    const std::string text =
        dwLost != 0
            ? FormatText(AfxTr("%1 is written in %2. Opened as it is, %3 of its bytes (escape sequences, NULs or "
                               "other control bytes) are dropped and its text is damaged.\n\nConvert it? The "
                               "converted text opens as a new document; the file stays as it is."),
                         {name, charset.strShown, lost})
            : FormatText(AfxTr("%1 seems to be written in %2, which the editor does not show as it is: opened "
                               "as it is, its text shows other characters.\n\nConvert it? The converted text "
                               "opens as a new document; the file stays as it is."),
                         {name, charset.strShown});
    const int n = AfxMessageBoxButtons(text, MB_ICONQUESTION, buttons);
    if (n >= 0 && n < int(targets.size()))
        return OpenConverted(path, hBlock, dwLength, charset, targets[size_t(n)]) ? OpenChoice::Converted
                                                                                   : OpenChoice::Cancelled;
    return n == int(targets.size()) ? OpenChoice::AsItIs : OpenChoice::Cancelled;
}

BOOL CVelloraDoc::OpenConverted(const std::string& path, HGLOBAL hBlock, DWORD dwLength,
                                const CFileCharset& charset, int nTarget) {
    const TextCharset from = TextCharset::Named(charset.strName);
    const TextCharset to = TextCharset::Encoding(nTarget);
    ConversionAccount account;
    bool bOk = false;
    std::string converted;
    if (const BYTE* p = GlobalLock(hBlock)) {
        converted = ConvertText(from, to, std::string_view(reinterpret_cast<const char*>(p), dwLength), &account,
                                "?", LOSS_PLACES_SHOWN + 1, &bOk);
        GlobalUnlock(hBlock);
    }
    const std::string name = AfxMessagePath(FileName(path));
    if (!bOk) {
        AfxMessageBox(FormatText(AfxTr("%1 cannot be converted from %2."), {name, charset.strShown}),
                      MB_ICONEXCLAMATION);
        return FALSE;
    }
    // What the conversion cannot keep, and control bytes of the converted
    // text that the filter still drops, are said before anything changes.
    const BYTE* pOut = reinterpret_cast<const BYTE*>(converted.data());
    const DWORD dwOut = DWORD(converted.size());
    std::string account_text = LossAccountText(account, TextCharset{-1, charset.strShown}, to);
    if (const DWORD dwLost = CountLostBytes(pOut, dwOut)) {
        if (!account_text.empty())
            account_text += "\n";
        account_text += FormatText(AfxTr("Control bytes dropped: %1"), {std::to_string(dwLost)});
    }
    if (!account_text.empty()) {
        const std::string text =
            FormatText(AfxTr("%1 converted to %2 does not keep everything:"), {name, to.Describe()}) + "\n\n" +
            account_text;
        if (AfxMessageBoxButtons(text, MB_ICONEXCLAMATION, {AfxTr("&Open"), AfxTr("Cancel")}) != 0)
            return FALSE;
    }
    CGlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, dwOut ? dwOut : 1));
    if (!block)
        return FALSE;  // no memory: the open fails quietly, the text stays
    if (dwOut != 0)
        std::memcpy(CGlobalLock(block.get()).get(), pOut, dwOut);
    converted = std::string();
    m_nEncoding = SHORT(nTarget);
    // A new text with no file behind it.
    TakeOpenedText(block.Release(), dwOut, std::string());
    SetOpenOutcome(OpenOutcome::AsCopy, FileName(path) + " (" + charset.strShown + ")");
    return TRUE;
}
