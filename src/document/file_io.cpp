// Loading and saving: the file form of the text (control bytes dropped on
// load, LF written as CR LF on save, or as LF alone for a file that had it) and the whole-file block routines that
// the text tools use too.
#include <cstdint>
#include <cstring>

#include "document/hints.h"
#include "document/kept_bytes.h"
#include "document/vellora_doc.h"
#include "framework/base/exception.h"
#include "framework/docview/app.h"
#include "framework/docview/app_host.h"
#include "framework/files/file.h"
#include "framework/files/save_file.h"
#include "res/resource.h"
#include "framework/i18n/translation.h"

namespace {
constexpr UINT READ_PIECE = 512;
constexpr DWORD WRITE_PIECE = 2048;
constexpr UINT WRITE_BUFFER = 2 * WRITE_PIECE;  // a piece of LF bytes only

const char kFailedToOpen[] = N_("Failed to open document.");
const char kInvalidFilename[] = N_("Invalid filename.");
const char kFailedToSave[] = N_("Failed to save document.");

// Ends a load or save that failed: the file is abandoned (a save's new file
// removed, the target whole), the wait cursor goes and the failure is
// reported. A failure of the report itself is swallowed: the caller returns
// its own failure either way.
void EndFailedTransfer(CVelloraDoc* pDoc, CFile& file, const std::string& path,
                       CException* pException, BOOL bSaving, const char* lpszDefault) {
    file.Abort();
    AfxGetHost()->EndWaitCursor();
    try {
        pDoc->ReportSaveLoadException(path, pException, bSaving, lpszDefault);
    } catch (...) {
    }
}
}  // namespace

static HGLOBAL FilterText(HGLOBAL hBlock, DWORD dwLength, DWORD& dwKept, DWORD& dwLines);

BOOL CVelloraDoc::OnOpenDocument(const std::string& path) { return LoadFile(path, true); }

BOOL CVelloraDoc::ReloadFile() {
    const std::string path = GetPathName();
    SetOpenOutcome(OpenOutcome::AsFile);
    if (path.empty() || !LoadFile(path, false))
        return FALSE;
    // Converted, the text is no longer the file's: it has no path, and is
    // titled as an open's converted copy is.
    if (GetOpenOutcome() == OpenOutcome::AsCopy)
        SetCopyOf(path, GetCopyTitle());
    return TRUE;
}

BOOL CVelloraDoc::LoadFile(const std::string& path, bool bOpen) {
    DWORD dwLength = 0;
    // When memory for the file runs out the open fails here and the user's
    // text stays, rather than leaving an empty document under the file's
    // name that a Save would write over it. Past this point nothing needs
    // memory: the file block itself becomes the text (AdoptFileBlock).
    CGlobalBlock block(ReadFileBlock(path, dwLength));
    if (!block)
        return FALSE;
    switch (AskHowToOpen(path, block.get(), dwLength, bOpen ? -1 : m_nEncoding)) {
    case OpenChoice::Converted: return TRUE;
    case OpenChoice::Cancelled: SetOpenOutcome(OpenOutcome::Cancelled); return FALSE;
    case OpenChoice::AsItIs: break;
    }
    if (bOpen)
        DetectOnOpen(block.get(), dwLength);
    TakeOpenedText(block.Release(), dwLength, path);
    return TRUE;
}

void CVelloraDoc::TakeOpenedText(HGLOBAL hBlock, DWORD dwLength, const std::string& strFile) {
    const LineEnds lineEnds = LineEndsOfFile(CGlobalLock(hBlock).get(), dwLength);
    // A text opened begins a new history.
    m_undo.Suspend(true);
    AdoptFileBlock(hBlock, dwLength);
    m_undo.Suspend(false);
    m_undo.Clear();
    DiscardRecovery();
    m_lineEnds = lineEnds;
    m_strStampPath = strFile;
    m_diskStamp = strFile.empty() ? CFileStamp() : CFileStamp::Of(strFile);
}

HGLOBAL CVelloraDoc::ReadFileBlock(const std::string& path, DWORD& dwLength) {
    CFile file;
    return ReadFileBlock(path, dwLength, file);
}

HGLOBAL CVelloraDoc::ReadFileBlock(const std::string& path, DWORD& dwLength, CFile& file) {
    dwLength = 0;
    CFileException fe;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        ReportSaveLoadException(path, &fe, FALSE, kFailedToOpen);
        return nullptr;
    }

    IAppHost* host = AfxGetHost();
    host->BeginWaitCursor();
    CGlobalBlock block;
    auto fail = [&](CException* pException) -> HGLOBAL {
        block.Reset();
        dwLength = 0;
        EndFailedTransfer(this, file, path, pException, FALSE, kFailedToOpen);
        return nullptr;
    };
    try {
        block.Reset(ReadWholeFile(file, dwLength));
        file.Close();
    } catch (CException& e) {
        return fail(&e);
    } catch (...) {
        return fail(nullptr);
    }
    host->EndWaitCursor();
    return block.Release();
}

HGLOBAL CVelloraDoc::ReadWholeFile(CFile& file, DWORD& dwLength) {
    dwLength = 0;
    std::uint64_t size = file.SeekToEnd();
    // A text holds at most 2^31 - 1 bytes; a larger file is refused rather
    // than cut to the low 32 bits of its size.
    if (size > TEXT_CAPACITY_LIMIT)
        throw CFileException(CFileException::fileTooLarge, EFBIG, file.GetFilePath());
    DWORD dwSize = DWORD(size);
    CGlobalBlock owned(GlobalAlloc(GMEM_MOVEABLE, dwSize ? dwSize : 1));
    if (!owned)
        return nullptr;

    try {
        file.SeekToBegin();
        CGlobalLock block(owned.get());
        BYTE piece[READ_PIECE];
        DWORD got = 0;
        // Stops at the end of the file, or when the block is full (the file
        // grew since its size was taken). Whole pieces go straight into the
        // block; the last, shorter one through the piece buffer, so that a
        // file object that ignores the count cannot write past the block.
        while (got < dwSize) {
            UINT want = dwSize - got < READ_PIECE ? UINT(dwSize - got) : READ_PIECE;
            BYTE* to = want == READ_PIECE ? block.get() + got : piece;
            UINT n = file.Read(to, want);
            if (n == 0)
                break;
            if (n > want)  // a file object that ignores the count
                n = want;
            if (to == piece)
                std::memcpy(block.get() + got, piece, n);
            got += n;
        }
        dwLength = got;
    } catch (...) {
        dwLength = 0;
        throw;
    }
    return owned.Release();
}

// The kept bytes of a file block (all but the control bytes other than TAB
// and LF) in a new block of exactly their size; nullptr for an empty source
// or when memory cannot be had.
static HGLOBAL FilterText(HGLOBAL hBlock, DWORD dwLength, DWORD& dwKept, DWORD& dwLines) {
    dwKept = 0;
    dwLines = 0;
    BYTE* src = hBlock ? GlobalLock(hBlock) : nullptr;
    if (!src)
        return nullptr;
    dwKept = CountKeptBytes(src, dwLength);
    HGLOBAL hText = dwLength != 0 ? GlobalAlloc(GMEM_MOVEABLE, dwKept) : nullptr;
    if (hText) {
        CopyKeptBytes(src, dwLength, GlobalLock(hText), &dwLines);
        GlobalUnlock(hText);
    }
    GlobalUnlock(hBlock);
    if (!hText)
        dwKept = 0;
    return hText;
}

void CVelloraDoc::AdoptFileBlock(HGLOBAL hBlock, DWORD dwLength) {
    DWORD kept = 0, lines = 0;
    if (hBlock && dwLength != 0) {
        size_t keptLines = 0;
        kept = DWORD(KeepBytesInPlace(GlobalLock(hBlock), dwLength, &keptLines));
        lines = DWORD(keptLines);
        GlobalUnlock(hBlock);
        // The block keeps exactly the text, as a new block of the kept bytes
        // would. Giving memory back does not fail; if it did, the block
        // would only be larger than its capacity says.
        if (GlobalSize(hBlock) != kept)
            if (HGLOBAL h = GlobalReAlloc(hBlock, kept, GMEM_MOVEABLE))
                hBlock = h;
    } else {
        hBlock = GlobalFree(hBlock);
    }
    AdoptText(hBlock, kept, lines, 0);
}

void CVelloraDoc::LoadText(HGLOBAL hBlock, DWORD dwLength) {
    // The old text goes first, so a large file never needs room for both.
    const DWORD dwOldLength = m_dwLength;
    FreeText();
    DWORD kept, lines;
    HGLOBAL hText = FilterText(hBlock, dwLength, kept, lines);
    AdoptText(hText, kept, lines, dwOldLength);
}

BOOL CVelloraDoc::ReplaceText(HGLOBAL hBlock, DWORD dwLength) {
    DWORD kept, lines;
    HGLOBAL hText = FilterText(hBlock, dwLength, kept, lines);
    if (!hText && hBlock && dwLength != 0)
        return FALSE;
    AdoptText(hText, kept, lines, 0);
    return TRUE;
}

BOOL CVelloraDoc::ReplaceTextWithFile(HGLOBAL hBlock, DWORD dwLength) {
    LineEnds lineEnds = LineEnds::CrLf;
    if (const BYTE* p = hBlock ? GlobalLock(hBlock) : nullptr) {
        lineEnds = LineEndsOfFile(p, dwLength);
        GlobalUnlock(hBlock);
    }
    if (!ReplaceText(hBlock, dwLength))
        return FALSE;
    m_lineEnds = lineEnds;
    return TRUE;
}

void CVelloraDoc::AdoptText(HGLOBAL hText, DWORD dwKept, DWORD dwLines, DWORD dwFreedLength) {
    // The old text stays until the observers have seen the change.
    HGLOBAL hOld = m_hText;
    const DWORD dwOldLength = m_hText ? m_dwLength : dwFreedLength;
    m_hText = nullptr;
    FreeText();  // counts as a change of the text
    if (hText) {
        m_hText = hText;
        m_dwLength = dwKept;
        m_dwCapacity = dwKept;
        m_dwLineCount += dwLines;
    }
    if (HasTextObservers()) {
        const BYTE* pOld = GlobalLock(hOld);
        ReportChange(
            {TextChangeKind::Reset, 0, pOld, dwOldLength, GlobalLock(m_hText), m_dwLength});
        GlobalUnlock(m_hText);
        GlobalUnlock(hOld);
    }
    GlobalFree(hOld);
    UpdateAllViews(nullptr, HINT_RESET, nullptr);
    UpdateAllViews(nullptr, HINT_REWRAP_ALL, nullptr);
    UpdateAllViews(nullptr, HINT_REPAINT, nullptr);
    SetModifiedFlag(FALSE);
}

BOOL CVelloraDoc::OnSaveDocument(const std::string& path) {
    if (m_diskStamp.bKnown && path == m_strStampPath) {
        CFileStamp now = CFileStamp::Of(path);
        if (now.bKnown && !(now == m_diskStamp)) {
            std::string prompt = AfxLoadString(IDP_FILE_CHANGED);
            if (std::string::size_type at = prompt.find("%1"); at != std::string::npos)
                prompt.replace(at, 2, path);
            if (AfxMessageBox(prompt, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
                return FALSE;
        }
    }
    BOOL bOk = WriteFileBlock(path, m_hText, m_dwLength, TRUE);
    if (bOk) {
        SetModifiedFlag(FALSE);
        m_strStampPath = path;
        m_diskStamp = CFileStamp::Of(path);
        m_undo.MarkSaved();
        DiscardRecovery();
    }
    return bOk;
}

BOOL CVelloraDoc::WriteFileBlock(const std::string& path, HGLOBAL hBlock, DWORD dwLength,
                                 BOOL bCRLF) {
    CSaveFile file;
    CFileException fe;
    if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe)) {
        ReportSaveLoadException(path, &fe, TRUE, kInvalidFilename);
        return FALSE;
    }

    IAppHost* host = AfxGetHost();
    host->BeginWaitCursor();
    auto fail = [&](CException* pException) {
        EndFailedTransfer(this, file, path, pException, TRUE, kFailedToSave);
        return FALSE;
    };
    try {
        WriteText(file, hBlock, dwLength, bCRLF);
        file.Close();
    } catch (CException& e) {
        return fail(&e);
    } catch (...) {
        return fail(nullptr);
    }
    host->EndWaitCursor();
    return TRUE;
}

void CVelloraDoc::WriteText(CFile& file, HGLOBAL hBlock, DWORD dwLength, BOOL bCRLF) {
    if (!hBlock)
        return;
    CGlobalLock block(hBlock);
    const BYTE* text = block.get();
    const bool bCrBeforeLf = m_lineEnds == LineEnds::CrLf;
    BYTE out[WRITE_BUFFER];
    for (DWORD at = 0; at < dwLength;) {
        DWORD piece = dwLength - at < WRITE_PIECE ? dwLength - at : WRITE_PIECE;
        if (bCRLF) {
            UINT n = 0;
            for (DWORD i = at; i < at + piece; ++i) {
                BYTE b = text[i];
                if (b == '\n') {
                    if (bCrBeforeLf)
                        out[n++] = '\r';
                    out[n++] = '\n';
                } else if (b != '\r') {
                    out[n++] = b;
                }
            }
            file.Write(out, n);
        } else {
            file.Write(text + at, UINT(piece));
        }
        at += piece;
    }
}
