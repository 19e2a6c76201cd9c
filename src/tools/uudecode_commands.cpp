// UUDECODE Document and UUDECODE To File: the first UUENCODED block of the
// text decoded into the document, or into a file.
#include <string>

#include "document/hints.h"
#include "framework/common_dialogs.h"
#include "res/resource.h"
#include "res/strings.h"
#include "tools/safe_file_name.h"
#include "tools/uudecode_buffer.h"
#include "view/vellora_view.h"

namespace {
// Decodes the whole text; nullptr when it holds no "begin" line or memory
// is short. lpszName holds UUDECODE_NAME_SIZE bytes.
HGLOBAL DecodeText(CVelloraDoc* pDoc, LPSTR lpszName, DWORD* pdwCount) {
    HGLOBAL hDecoded =
        UudecodeToBlock(GlobalLock(pDoc->m_hText), pDoc->m_dwLength, lpszName, pdwCount);
    GlobalUnlock(pDoc->m_hText);
    return hDecoded;
}

bool IsKept(BYTE b) { return b >= 0x20 || b == '\t' || b == '\n'; }

// Replaces the text by the decoded bytes as a load does: only bytes from 32
// up, TAB and LF are kept, the caret goes to 0, the views get HINT_RESET,
// HINT_REWRAP_ALL and HINT_REPAINT and the modified flag is cleared. A load
// frees the old text before it allocates the new one, and without memory
// leaves the document empty and unmodified; here that would lose the text
// the bytes were decoded from, which may be unsaved. So the new block is
// had first, and without it the text stays as it is (FALSE).
bool ReplaceTextWithDecoded(CVelloraDoc* pDoc, HGLOBAL hDecoded, DWORD dwCount) {
    const BYTE* src = GlobalLock(hDecoded);
    if (!src)
        dwCount = 0;
    DWORD kept = 0;
    DWORD lines = 0;
    for (DWORD i = 0; i < dwCount; ++i) {
        kept += IsKept(src[i]);
        lines += src[i] == '\n';
    }
    // As a load: an empty source gives no block at all.
    HGLOBAL hText = nullptr;
    if (dwCount != 0) {
        hText = GlobalAlloc(GMEM_MOVEABLE, kept);
        BYTE* dst = GlobalLock(hText);
        if (!dst) {
            GlobalFree(hText);
            GlobalUnlock(hDecoded);
            return false;
        }
        for (DWORD i = 0; i < dwCount; ++i)
            if (IsKept(src[i]))
                *dst++ = src[i];
        GlobalUnlock(hText);
    }
    if (src)
        GlobalUnlock(hDecoded);

    GlobalFree(pDoc->m_hText);
    pDoc->m_hText = hText;
    pDoc->m_dwCapacity = kept;
    pDoc->m_dwLength = kept;
    pDoc->m_dwCaret = 0;
    pDoc->m_dwCaretLine = 0;
    pDoc->m_dwLineCount = 1 + lines;
    pDoc->UpdateAllViews(nullptr, HINT_RESET, nullptr);
    pDoc->UpdateAllViews(nullptr, HINT_REWRAP_ALL, nullptr);
    pDoc->UpdateAllViews(nullptr, HINT_REPAINT, nullptr);
    pDoc->SetModifiedFlag(FALSE);
    return true;
}
}  // namespace

void CVelloraView::OnUudecodeDocument() {
    CVelloraDoc* pDoc = GetDocument();
    if (!pDoc->m_hText)
        return;
    char name[UUDECODE_NAME_SIZE];
    DWORD dwCount = 0;
    HGLOBAL hDecoded = DecodeText(pDoc, name, &dwCount);
    if (!hDecoded)
        return;
    if (!ReplaceTextWithDecoded(pDoc, hDecoded, dwCount)) {
        GlobalFree(hDecoded);
        return;
    }
    // The title is what Save As offers for a document never saved: without
    // its folders, so the block cannot choose where it is saved.
    char safe[UUDECODE_NAME_SIZE];
    SafeFileName(name, safe, sizeof safe);
    pDoc->SetTitle(safe);
    GlobalFree(hDecoded);
}

void CVelloraView::OnUudecodeToFile() {
    CVelloraDoc* pDoc = GetDocument();
    if (!pDoc->m_hText)
        return;
    char name[UUDECODE_NAME_SIZE];
    DWORD dwCount = 0;
    HGLOBAL hDecoded = DecodeText(pDoc, name, &dwCount);
    if (!hDecoded)
        return;

    char safe[UUDECODE_NAME_SIZE];
    SafeFileName(name, safe, sizeof safe);
    std::string path = safe;
    if (DoPromptFileName(path, LoadResString(AFX_IDS_SAVEFILE),
                         OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, FALSE)) {
        // The bytes exactly as decoded; a failure is reported by the writer.
        pDoc->WriteFileBlock(path, hDecoded, dwCount, FALSE);
    }
    GlobalFree(hDecoded);
}
