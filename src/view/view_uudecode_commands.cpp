// UUDECODE Document and UUDECODE To File: the first UUENCODED block of the
// text decoded into the document, or into a file.
#include <string>

#include "framework/docview/common_dialogs.h"
#include "res/resource.h"
#include "res/strings.h"
#include "tools/safe_file_name.h"
#include "tools/uudecode_buffer.h"
#include "view/vellora_view.h"

namespace {
// Decodes the whole text; no block when there is no text, no "begin" line
// or not memory enough. lpszName holds UUDECODE_NAME_SIZE bytes.
CGlobalBlock DecodeText(CVelloraDoc* pDoc, LPSTR lpszName, DWORD* pdwCount) {
    if (!pDoc->m_hText)
        return CGlobalBlock();
    CGlobalLock text(pDoc->m_hText);
    return CGlobalBlock(UudecodeToBlock(text.get(), pDoc->m_dwLength, lpszName, pdwCount));
}

}  // namespace

void CVelloraView::OnUudecodeDocument() {
    CVelloraDoc* pDoc = GetDocument();
    char name[UUDECODE_NAME_SIZE];
    DWORD dwCount = 0;
    CGlobalBlock decoded = DecodeText(pDoc, name, &dwCount);
    if (!decoded || !KeepsUndoOrAsks(std::uint64_t(pDoc->m_dwLength) + dwCount))
        return;
    // The new names are part of the step, so that Undo gives the encoded
    // text its path and title back.
    CChangeGroup group(pDoc);
    // The decoded text replaces the encoded one only when memory for it can
    // be had: the encoded text may be unsaved.
    if (!pDoc->ReplaceTextWithFile(decoded.get(), dwCount))
        return;
    // The decoded text is not the encoded file's: Save must ask for a name,
    // and Save As offers the decoded one beside the encoded file, without the
    // block's folders, so the block cannot choose where it is saved.
    char safe[UUDECODE_NAME_SIZE];
    SafeFileName(name, safe, sizeof safe);
    pDoc->ClearPathName();
    pDoc->SetTitle(safe);
}

void CVelloraView::OnUudecodeToFile() {
    CVelloraDoc* pDoc = GetDocument();
    char name[UUDECODE_NAME_SIZE];
    DWORD dwCount = 0;
    CGlobalBlock decoded = DecodeText(pDoc, name, &dwCount);
    if (!decoded)
        return;

    char safe[UUDECODE_NAME_SIZE];
    SafeFileName(name, safe, sizeof safe);
    std::string path = safe;
    if (DoPromptFileName(path, LoadResString(AFX_IDS_SAVEFILE),
                         OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, FALSE)) {
        // The bytes exactly as decoded; a failure is reported by the writer.
        pDoc->WriteFileBlock(path, decoded.get(), dwCount, FALSE);
    }
}
