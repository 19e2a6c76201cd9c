#include "document/vellora_doc.h"

#include "document/hints.h"
#include <algorithm>

#include "framework/app.h"
#include "framework/dbcs.h"

CVelloraDoc::CVelloraDoc()
    : m_hText(nullptr),
      m_dwCapacity(0),
      m_dwLength(0),
      m_dwCaret(0),
      m_dwCaretLine(0),
      m_dwLineCount(1),
      m_nEncoding(ENC_LATIN1) {
    RegisterEncodingCommands();
    RegisterDetectCommands();
    AddTextObserver(&m_undo);
    // The history's memory, in MiB, from the settings.
    if (CWinApp* pApp = AfxGetApp()) {
        int nMiB = pApp->GetProfile().GetProfileInt("Settings", "UndoLimitMiB", 64);
        m_undo.SetLimit(std::size_t(std::clamp(nMiB, 0, 4096)) << 20);
    }
}

CVelloraDoc::~CVelloraDoc() { FreeText(); }

BOOL CVelloraDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    const DWORD dwOldLength = m_dwLength;
    FreeText();
    m_strStampPath.clear();
    m_diskStamp = CFileStamp();
    if (HasTextObservers())
        ReportChange({TextChangeKind::Reset, 0, nullptr, dwOldLength, nullptr, 0});
    UpdateAllViews(nullptr, HINT_RESET, nullptr);
    m_undo.Clear();
    return TRUE;
}

void CVelloraDoc::FreeText() {
    ++m_nTextRevision;
    m_hText = GlobalFree(m_hText);
    m_dwCapacity = 0;
    m_dwLength = 0;
    m_dwCaret = 0;
    m_dwCaretLine = 0;
    m_dwLineCount = 1;
}
