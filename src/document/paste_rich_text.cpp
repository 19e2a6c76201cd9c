// Paste of Rich Text: converted into a block of exactly the counted size,
// then inserted as plain text.
#include "document/rtf_to_text.h"
#include "document/vellora_doc.h"

void CVelloraDoc::PasteRichText(LPCSTR lpszRtf) {
    DWORD n = RtfToText(lpszRtf, nullptr, m_nEncoding);
    CGlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, n));
    CGlobalLock text(block.get());
    if (!text.get())
        return;
    LPSTR lpText = reinterpret_cast<LPSTR>(text.get());
    RtfToText(lpszRtf, lpText, m_nEncoding);
    InsertText(lpText);
}
