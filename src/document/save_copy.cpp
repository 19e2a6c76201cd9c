// Save As's encoding: "as it is" (the default) writes the text's bytes
// unchanged, as Save does; another encoding, one of the editor's or
// ISO-2022-JP for Japanese mail, writes a converted copy, after a question
// that lists what the conversion cannot keep, and leaves the document as
// it is (text, encoding, path, title, modified flag), as a "save a copy"
// does.
#include <cstring>
#include <string_view>

#include "document/loss_account_text.h"
#include "document/vellora_doc.h"
#include "framework/base/format_text.h"
#include "framework/base/memory.h"
#include "framework/docview/app_host.h"
#include "framework/files/shown_name.h"
#include "framework/i18n/translation.h"
#include "framework/text/dbcs.h"
#include "res/encoding_commands.h"

namespace {

// The mail charset a Japanese recipient's program expects.
constexpr const char* MAIL_CHARSET_JAPANESE = "ISO-2022-JP";

}  // namespace

std::vector<TextCharset> CVelloraDoc::SaveCopyTargets() const {
    std::vector<TextCharset> targets;
    for (const ENCODINGCOMMAND& c : kEncodingCommands)
        if (c.nEncoding != m_nEncoding)
            targets.push_back(TextCharset::Encoding(c.nEncoding));
    targets.push_back(TextCharset::Named(MAIL_CHARSET_JAPANESE));
    return targets;
}

CFilePromptChoice CVelloraDoc::GetSaveAsChoice() const {
    CFilePromptChoice choice;
    choice.strLabel = AfxTr("&Encoding:");
    choice.items.push_back(FormatText(AfxTr("As it is (%1)"), {TextCharset::Encoding(m_nEncoding).Describe()}));
    for (const TextCharset& target : SaveCopyTargets())
        choice.items.push_back(target.Describe());
    return choice;
}

std::string CVelloraDoc::SavedForm() const {
    std::string out;
    const BYTE* p = m_hText ? GlobalLock(m_hText) : nullptr;
    if (!p)
        return out;
    const bool bCrBeforeLf = m_lineEnds == LineEnds::CrLf;
    out.reserve(m_dwLength + m_dwLineCount);
    for (DWORD i = 0; i < m_dwLength; ++i) {
        const BYTE b = p[i];
        if (b == '\n' && bCrBeforeLf)
            out += '\r';
        if (b != '\r')
            out += char(b);
    }
    GlobalUnlock(m_hText);
    return out;
}

BOOL CVelloraDoc::OnSaveCopy(const std::string& path, int nForm) {
    const std::vector<TextCharset> targets = SaveCopyTargets();
    if (nForm < 1 || nForm > int(targets.size()))
        return FALSE;
    const TextCharset from = TextCharset::Encoding(m_nEncoding);
    const TextCharset& to = targets[size_t(nForm - 1)];
    ConversionAccount account;
    bool bOk = false;
    std::string converted = ConvertText(from, to, SavedForm(), &account, "?", LOSS_PLACES_SHOWN + 1, &bOk);
    if (!bOk) {
        AfxMessageBox(FormatText(AfxTr("The text cannot be converted to %1."), {to.Describe()}), MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!account.Lossless()) {
        const std::string text =
            FormatText(AfxTr("Saved in %1, the copy %2 does not keep everything:"),
                       {to.Describe(), AfxMessagePath(ShownFileName(path))}) +
            "\n\n" + LossAccountText(account, from, to);
        if (AfxMessageBoxButtons(text, MB_ICONEXCLAMATION, {AfxTr("&Save"), AfxTr("Cancel")}) != 0)
            return FALSE;
    }
    const DWORD dwLength = DWORD(converted.size());
    CGlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, dwLength ? dwLength : 1));
    if (!block)
        return FALSE;
    if (dwLength != 0)
        std::memcpy(CGlobalLock(block.get()).get(), converted.data(), dwLength);
    converted = std::string();
    // The bytes go to the file as they are: the line ends are in them.
    return WriteFileBlock(path, block.get(), dwLength, FALSE);
}
