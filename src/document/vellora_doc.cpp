#include "document/vellora_doc.h"

#include <algorithm>

#include "document/hints.h"
#include "document/recovery_file.h"
#include "document/recovery_journal.h"

#include "framework/docview/app.h"
#include "framework/text/dbcs.h"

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

CVelloraDoc::~CVelloraDoc() {
    // Closed: whether saved first or not, the recovery file has done its work.
    DiscardRecovery();
    if (m_pRecovery)
        RemoveTextObserver(m_pRecovery.get());
    m_pRecovery.reset();
    FreeText();
}

void CVelloraDoc::EnableRecovery(const std::string& strFolder) {
    if (m_pRecovery)
        return;
    m_pRecovery = std::make_unique<CRecoveryJournal>(this, strFolder);
    AddTextObserver(m_pRecovery.get());
    // Undo steps too large for memory go to the same folder.
    m_undo.SetSpillFolder(strFolder);
}

void CVelloraDoc::DiscardRecovery() {
    if (m_pRecovery)
        m_pRecovery->Discard();
}

BOOL CVelloraDoc::LoadRecoveredText(const CRecoveredText& rec, const std::string& strId) {
    const DWORD dwLength = DWORD(rec.text.size());
    CGlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, dwLength ? dwLength : 1));
    if (!block)
        return FALSE;
    std::copy(rec.text.begin(), rec.text.end(), CGlobalLock(block.get()).get());
    const SHORT nOldEncoding = m_nEncoding;
    // The text is wrapped with the encoding it was written in.
    m_nEncoding = rec.nEncoding;
    m_undo.Suspend(true);
    BOOL bLoaded = ReplaceText(block.get(), dwLength);
    m_undo.Suspend(false);
    if (!bLoaded) {
        m_nEncoding = nOldEncoding;
        return FALSE;
    }
    DiscardRecovery();
    m_undo.Clear();
    m_undo.MarkUnsaved();
    // Save writes the line ends the text's file had.
    m_lineEnds = rec.lineEnds;
    const bool bHasPath = !rec.strPath.empty() && !IsRecoveryTitle(rec.strPath);
    if (bHasPath) {
        SetPathName(rec.strPath);
    } else {
        // Untitled, or the title the caption showed (a decoded file).
        m_strPathName.clear();
        SetTitle(rec.strPath.empty() ? "untitled" : rec.strPath);
    }
    // Save warns of changes to the file made from now on; what the file was
    // when the text was first opened is not known.
    m_strStampPath = bHasPath ? rec.strPath : std::string();
    m_diskStamp = bHasPath ? CFileStamp::Of(rec.strPath) : CFileStamp();
    SetModifiedFlag(TRUE);
    if (m_pRecovery)
        m_pRecovery->Adopt(strId);
    return TRUE;
}

BOOL CVelloraDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    const DWORD dwOldLength = m_dwLength;
    FreeText();
    m_lineEnds = LineEnds::CrLf;
    m_strStampPath.clear();
    m_diskStamp = CFileStamp();
    if (HasTextObservers())
        ReportChange({TextChangeKind::Reset, 0, nullptr, dwOldLength, nullptr, 0});
    UpdateAllViews(nullptr, HINT_RESET, nullptr);
    m_undo.Clear();
    DiscardRecovery();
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
