// UUENCODE Document and UUENCODE From File: the encoded text of the
// selection (or the whole text), or of a file, put in at the caret.
#include <algorithm>
#include <string>

#include "framework/docview/app_host.h"
#include "framework/docview/common_dialogs.h"
#include "res/resource.h"
#include "res/strings.h"
#include "view/client_wrap.h"
#include "tools/file_title.h"
#include "tools/uuencode_buffer.h"
#include "tools/uuencode_input.h"
#include "view/uuencode_name_dlg.h"
#include "view/vellora_view.h"

namespace {
// Encodes the block's bytes under the name; nullptr when memory is short.
HGLOBAL EncodeBlock(HGLOBAL hInput, DWORD dwSize, const std::string& name, DWORD* pdwLength) {
    HGLOBAL hEncoded = UuencodeBuffer(GlobalLock(hInput), dwSize, name.c_str(), pdwLength);
    GlobalUnlock(hInput);
    return hEncoded;
}

// A line break in the name would end the "begin" line early and turn the
// rest of the name into a data line; such a name is written as "unknown",
// as From File does for a file title holding one.
std::string BeginLineName(const std::string& name) {
    return name.find_first_of("\r\n") == std::string::npos ? name : std::string("unknown");
}
}  // namespace

void CVelloraView::OnUuencodeDocument() {
    CVelloraDoc* pDoc = GetDocument();
    if (!m_bSelection || m_dwAnchor == pDoc->m_dwCaret)
        OnEditSelectAll();
    const DWORD dwStart = std::min(m_dwAnchor, pDoc->m_dwCaret);
    const DWORD dwEnd = std::max(m_dwAnchor, pDoc->m_dwCaret);
    if (!pDoc->m_hText)
        return;

    DWORD dwSize = 0;
    CGlobalBlock input(
        UuencodeTextInput(GlobalLock(pDoc->m_hText) + dwStart, dwEnd - dwStart, &dwSize));
    GlobalUnlock(pDoc->m_hText);
    if (!input)
        return;

    // A document with a file behind it is encoded under that file's name; a
    // new one asks, offering its title.
    std::string name = pDoc->GetTitle();
    if (pDoc->GetPathName().empty()) {
        CUuencodeNameDlg dlg;
        dlg.m_strFilename = name;
        dlg.m_nNameEncoding = pDoc->m_nEncoding;
        if (dlg.DoModal() != IDOK)
            return;
        name = dlg.m_strFilename;
    }

    DWORD dwLength = 0;
    CGlobalBlock encoded(EncodeBlock(input.get(), dwSize, BeginLineName(name), &dwLength));
    input.Reset();
    if (encoded)
        InsertBlockAtCaret(encoded.get(), dwLength);
}

void CVelloraView::OnUuencodeFromFile() {
    std::string path;
    if (!DoPromptFileName(path, LoadResString(AFX_IDS_OPENFILE),
                          OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, TRUE))
        return;
    char name[FILE_TITLE_SIZE];
    GetUuencodeFileName(path.c_str(), name);

    CVelloraDoc* pDoc = GetDocument();
    DWORD dwSize = 0;
    CGlobalBlock file(pDoc->ReadFileBlock(path, dwSize));
    if (!file)
        return;  // reported by ReadFileBlock
    DWORD dwLength = 0;
    CGlobalBlock encoded(EncodeBlock(file.get(), dwSize, name, &dwLength));
    file.Reset();
    if (encoded)
        InsertBlockAtCaret(encoded.get(), dwLength);
}

void CVelloraView::InsertBlockAtCaret(HGLOBAL hBlock, DWORD dwLength) {
    CVelloraDoc* pDoc = GetDocument();
    if (!KeepsUndoOrAsks(std::uint64_t(dwLength) + SelectedBytes()))
        return;
    bool bNewStorage = false;
    if (!pDoc->m_hText) {
        if (!pDoc->AddCapacity(1))
            return;
        bNewStorage = true;
    }
    const bool bReplace = m_bSelection && m_dwAnchor != pDoc->m_dwCaret;

    // The room the block needs once the selected bytes are gone is made
    // before they go, with the growth that would be made then, so that a
    // text without room keeps its selection and nothing changes.
    DWORD dwSelected = 0;
    if (bReplace) {
        const DWORD dwEnd = std::min(std::max(m_dwAnchor, pDoc->m_dwCaret), pDoc->m_dwLength);
        const DWORD dwStart = std::min(m_dwAnchor, pDoc->m_dwCaret);
        dwSelected = dwEnd > dwStart ? dwEnd - dwStart : 0;
    }
    if (!pDoc->MakeRoom(dwLength, dwSelected)) {
        if (bNewStorage)
            pDoc->ReleaseEmptyText();
        return;
    }

    CChangeGroup group(pDoc);
    if (bReplace) {
        ClearSelection();
        pDoc->DeleteTo(m_dwAnchor, true);
    }

    // The room is there; this only grows when the re-wrap after the
    // deletion took some of it for soft breaks. The caret stays on the first
    // byte of the inserted text.
    if (pDoc->MakeRoom(dwLength)) {
        const DWORD dwCaret = pDoc->m_dwCaret;
        pDoc->ReplaceRange(dwCaret, dwCaret, GlobalLock(hBlock), dwLength, CaretAfterEdit::AtStart);
        GlobalUnlock(hBlock);
    }
    pDoc->SetModifiedFlag();

    WrapAllToClient(this);
    RefreshWholeText();
}
