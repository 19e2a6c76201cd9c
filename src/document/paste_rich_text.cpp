// Paste of Rich Text: converted into a block of exactly the counted size,
// then inserted as plain text.
#include "document/rtf_to_text.h"
#include "document/vellora_doc.h"

void CVelloraDoc::PasteRichText(LPCSTR lpszRtf) {
    DWORD n = RtfToText(lpszRtf, nullptr, m_nEncoding);
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, n);
    if (!hBlock)
        return;
    LPSTR lpText = reinterpret_cast<LPSTR>(GlobalLock(hBlock));
    RtfToText(lpszRtf, lpText, m_nEncoding);
    InsertText(lpText);
    GlobalUnlock(hBlock);
    GlobalFree(hBlock);
}
