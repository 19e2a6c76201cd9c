// The editor's one document: the text as one gapless block of bytes, the
// caret and the two line counters, and the encoding that decides which byte
// pairs are one character. Views, the clipboard code and the text tools read
// the members directly; only the document's own code writes them, through
// the edit operations below, which keep the invariants and the size limit
// and report every change of the text to the observers (text_change.h).
//
// Invariants: m_dwCaret <= m_dwLength <= m_dwCapacity; m_dwLineCount is 1
// plus the LF and CR bytes of the text; m_dwCaretLine counts the LF and CR
// bytes in front of the caret. Without a block, capacity, length, caret and
// caret line are 0 and the line count is 1.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/file_stamp.h"
#include "document/line_ends.h"
#include "document/text_change.h"
#include "document/undo_history.h"
#include "framework/base/memory.h"
#include "framework/base/types.h"
#include "framework/docview/document.h"
#include "framework/text/text_conversion.h"

class CCmdUI;
class CFile;
class CRecoveryJournal;
struct CRecoveredText;
struct CFileCharset;

// Where a content edit leaves the caret: on the first byte of the changed
// range, or behind the inserted bytes.
enum class CaretAfterEdit { AtStart, AtEnd };

// Capacity at which typing stops growing the text (2^31 - 1 bytes), and the
// most bytes the text ever holds.
constexpr DWORD TEXT_CAPACITY_LIMIT = 2147483647;
// Typing grows the block in steps of this many bytes.
constexpr DWORD TEXT_GROWTH_STEP = 512;

class CVelloraDoc : public CDocument {
public:
    CVelloraDoc();
    ~CVelloraDoc() override;
    // File New: frees the text and sends HINT_RESET; the encoding stays.
    BOOL OnNewDocument() override;
    // File Open: the text becomes the file's, filtered; FALSE (and the text
    // untouched) when the file cannot be read.
    BOOL OnOpenDocument(const std::string& path) override;
    // File > Reload: the document's file read again in the document's
    // encoding (no detection), as an open reads it: a new history, the
    // modified flag clear, and Open's question when the bytes would be
    // damaged (converted: the text becomes a copy without a path). FALSE
    // (reported, or cancelled by the user) when it cannot be read; the text
    // then stays.
    BOOL ReloadFile();
    // Save: writes the text with the line ends of m_lineEnds (CR LF unless
    // the file opened had LF alone); clears the modified flag on
    // success. When path is the file opened or last saved and another
    // program has changed it since, asks first ("%1 has been changed by
    // another program since it was opened. Save over it anyway?"); No saves
    // nothing and returns FALSE, the text kept.
    BOOL OnSaveDocument(const std::string& path) override;
    // Save As's encoding (save_copy.cpp): "As it is (<the encoding>)", then
    // the other six encodings and ISO-2022-JP; a form other than the first
    // writes the text converted to path, after a question listing what the
    // conversion cannot keep, and changes nothing of the document. FALSE
    // when nothing was written (cancelled, reported).
    CFilePromptChoice GetSaveAsChoice() const override;
    BOOL OnSaveCopy(const std::string& path, int nForm) override;

    // Editing at the caret; each sets the modified flag and sends its hints.
    // Inserts count copies of ch and moves the caret behind them.
    void InsertChars(BYTE ch, WORD count);
    // Deletes the bytes between dwPos and the caret; the caret ends at the
    // lower end, moved off the inside of a cluster the removal made. When
    // an insertion follows at once (typing or pasting over a selection) it
    // stays where the bytes were, so that what comes in takes their place;
    // the insertion then puts the caret on a boundary.
    void DeleteTo(DWORD dwPos, bool bInsertFollows = false);
    // The byte at dwPos; 0 beyond the text or without a block.
    BYTE GetCharAt(DWORD dwPos) const;
    // Inserts a NUL-terminated text, keeping only bytes >= 0x20, TAB and LF.
    void InsertText(LPCSTR lpszText);
    // Converts NUL-terminated Rich Text to plain text and inserts it.
    void PasteRichText(LPCSTR lpszRtf);

    // ---- The edit operations. Nothing outside the document writes its
    // fields; every change of the text goes through these.

    // Room, with the text not held. Each makes sure the text can take
    // dwExtra more bytes once dwFreed of its bytes are gone, and refuses
    // (FALSE, nothing changed) when the text would pass TEXT_CAPACITY_LIMIT
    // bytes or memory cannot be had. Without a block one is made.
    // MakeRoom grows only when the bytes do not fit, in 512-byte steps from
    // the capacity (the typing rule); AddCapacity grows by exactly dwExtra
    // whether they fit or not (the paste rule).
    BOOL MakeRoom(DWORD dwExtra, DWORD dwFreed = 0);
    BOOL AddCapacity(DWORD dwExtra, DWORD dwFreed = 0);

    // Replaces the bytes [dwStart, dwEnd) by dwCount bytes of pBytes, as
    // they are, and places the caret. The room must be there (MakeRoom or
    // AddCapacity first): FALSE, nothing changed, when it is not, when the
    // range is not within the text, or when an observer's copy of the
    // removed bytes cannot be had. Keeps the length, both line counters and
    // the caret line, and reports one Edit change; sends no hint and does
    // not set the modified flag (the callers' refreshes differ).
    BOOL ReplaceRange(DWORD dwStart, DWORD dwEnd, const BYTE* pBytes, DWORD dwCount,
                      CaretAfterEdit caret);
    // ReplaceRange with the kept bytes of a NUL-terminated text.
    BOOL ReplaceRangeWithText(DWORD dwStart, DWORD dwEnd, LPCSTR lpszText, CaretAfterEdit caret);
    // Frees the block of an empty text (one made for room that then could
    // not be had); a text with bytes stays.
    void ReleaseEmptyText();
    // Moves the caret to dwCaret, dwCaretLine being the line breaks in front
    // of it (the caller has counted them while walking there).
    void SetCaret(DWORD dwCaret, DWORD dwCaretLine);
    // Many places of the text changed at once (Replace All, Undo and Redo of
    // a step of many changes): each span [dwStart, dwEnd) of the text as it
    // is, in order and apart, gives way to its inserted bytes (which lie
    // outside the text), in one linear pass in the block the text is in. The
    // caret moves with the bytes in front of it; one inside a span goes
    // behind its new bytes, and off the inside of a cluster (KeepCaretOn-
    // ClusterBoundary). Reports one Edit change a span, in order, as one
    // group; sets the modified flag and sends HINT_RESET, HINT_REWRAP_ALL and
    // HINT_REPAINT. FALSE, nothing changed, when the spans are out of order
    // or outside the text, or the room or an observer's copy cannot be had.
    struct TextSpan {
        DWORD dwStart, dwEnd;
        std::string_view inserted;
    };
    BOOL ReplaceSpans(const std::vector<TextSpan>& spans);

    // Insert CR/LF and Delete CR/LF over the whole text, each in one linear
    // pass (crlf_walk.cpp). dwAnchor (the view's selection anchor) stays on
    // its byte, as the caret does.
    void InsertCrlfAll(DWORD& dwAnchor);
    void DeleteCrlfAll(DWORD& dwAnchor);

    // Observers of the text's changes; the document does not own them.
    void AddTextObserver(ITextObserver* pObserver);
    void RemoveTextObserver(ITextObserver* pObserver);
    // Brackets the changes of one command for the observers (nests).
    void BeginChanges();
    void EndChanges();
    bool HasTextObservers() const { return !m_observers.empty(); }
    // Reports a change to every observer.
    void ReportChange(const TextChange& change);

    // For code that inserts bytes itself while holding the text (locked):
    // makes room for dwExtra more bytes. Returns the text's address, held
    // again (it may have moved), or nullptr when memory cannot be had; the
    // text is then unchanged and no longer held. Without a block lpText is
    // nullptr and the block is made.
    BYTE* GrowBuffer(BYTE* lpText, DWORD dwExtra);
    // Overlap-safe move of dwCount bytes.
    static void MoveBytes(BYTE* lpDst, const BYTE* lpSrc, DWORD dwCount);

    // Length (1 or 2) of the character starting at / ending at dwPos under
    // the document encoding; under UTF-8 the length of the grapheme cluster
    // (where the caret may stop). lpText is the text when the caller holds
    // it.
    DWORD CharLength(DWORD dwPos, const BYTE* lpText = nullptr) const;
    DWORD PrevCharLength(DWORD dwPos, const BYTE* lpText = nullptr) const;
    // Under UTF-8 the length of the code point (or stray byte) ending at
    // dwPos, which Backspace removes; PrevCharLength otherwise.
    DWORD PrevCodePointLength(DWORD dwPos, const BYTE* lpText = nullptr) const;
    // dwPos when a caret may stop there, else the end of the character that
    // holds it: under UTF-8 an edit can join the text on either side of
    // the caret into one cluster (a letter typed in front of a mark). The
    // clusters are those of the text without soft breaks; *pdwBreaks gets
    // the soft breaks passed.
    DWORD CaretStopAtOrAfter(DWORD dwPos, DWORD* pdwBreaks = nullptr) const;
    // Moves the caret to CaretStopAtOrAfter; the edit operations call it
    // before the views are told where the caret is.
    void KeepCaretOnClusterBoundary();
    // dwPos when a caret may stop there, else a stop next to it: the first
    // byte of the pair that holds it (a pair's bytes are found by walking
    // from the display line's start), under UTF-8 CaretStopAtOrAfter. Undo
    // and Redo place the caret and the anchor through it, since an edit can
    // join the bytes on either side of the caret into one pair (a lone first
    // half and the byte behind a removed one) and leave it inside.
    DWORD CaretStopNear(DWORD dwPos) const;
    // Under UTF-8: the bytes in front of dwPos begin a sequence that is not
    // complete yet (a typed character still arriving). Soft breaks between
    // its bytes do not count: the wrap may break between the first bytes of
    // a character, each a character of its own until the rest comes.
    bool TypedSequenceOpen(DWORD dwPos) const;

    // Sets the encoding; when it changes, a caret inside a pair of the new
    // encoding moves to the pair's start and, with bTellViews, the views are
    // sent HINT_REWRAP_ALL and HINT_REPAINT (a view that lays out and paints
    // everything anyway passes FALSE). The modified flag stays.
    void SetEncoding(SHORT nEncoding, BOOL bTellViews = TRUE);
    // Convert To: the spans (as ReplaceSpans takes them) give the text's
    // bytes converted to nEncoding, and the document takes that encoding
    // and writes its LF as lineEnds, in one group of changes, so that one
    // Undo gives back the old bytes, encoding and line ends. Sets the
    // modified flag and sends ReplaceSpans's hints, laid out in the new
    // encoding. Without a text only the encoding and the line ends change.
    // FALSE, nothing changed, when ReplaceSpans refuses.
    BOOL ReplaceTextConverted(const std::vector<TextSpan>& spans, SHORT nEncoding, LineEnds lineEnds);

    // Detect (ID_ENC_DETECT): guesses the text's encoding and switches to
    // it through its encoding command; plain ASCII changes nothing. Detect
    // on Open (ID_ENC_DETECT_ON_OPEN) toggles the setting (on at first
    // start), kept in the application's settings file; with it on, File Open picks the encoding
    // of the file before its text is laid out (detect_commands.cpp).
    void OnEncDetect();
    void OnEncDetectOnOpen();
    void OnUpdateEncDetectOnOpen(CCmdUI* pCmdUI);
    static BOOL IsDetectOnOpen();

    // File blocks, also for the text tools. ReadFileBlock returns a new block
    // with the whole file, unchanged, and its length (the caller frees it),
    // or nullptr after reporting the failure. The overload opens the given
    // file object instead of a plain CFile.
    HGLOBAL ReadFileBlock(const std::string& path, DWORD& dwLength);
    HGLOBAL ReadFileBlock(const std::string& path, DWORD& dwLength, CFile& file);
    // Reads an open file into a new block; nullptr when memory cannot be had.
    // Throws CFileException (fileTooLarge beyond 2^31 - 1 bytes).
    HGLOBAL ReadWholeFile(CFile& file, DWORD& dwLength);
    // Replaces the text with the block's bytes, filtered as on load; sends
    // HINT_RESET, HINT_REWRAP_ALL, HINT_REPAINT and clears the modified flag.
    void LoadText(HGLOBAL hBlock, DWORD dwLength);
    // LoadText that makes the new text before it lets the old one go: FALSE,
    // with nothing changed, when memory for the new text cannot be had.
    BOOL ReplaceText(HGLOBAL hBlock, DWORD dwLength);
    // ReplaceText that makes the file block itself the text (filtered in
    // place, trimmed to the kept bytes) and so needs no memory: it takes the
    // block, which the caller no longer frees.
    void AdoptFileBlock(HGLOBAL hBlock, DWORD dwLength);
    // Writes dwLength bytes of hBlock (none: an empty file) to path, with LF
    // as CR LF and no CR when bCRLF. The file is replaced only when written
    // completely. TRUE on success; a failure is reported.
    BOOL WriteFileBlock(const std::string& path, HGLOBAL hBlock, DWORD dwLength, BOOL bCRLF);
    // Writes the block to an open file in pieces of at most 2048 text bytes,
    // one Write call each. Throws CFileException.
    void WriteText(CFile& file, HGLOBAL hBlock, DWORD dwLength, BOOL bCRLF);

    // Undo and Redo: every change of the text is recorded here.
    CUndoHistory& GetUndoHistory() { return m_undo; }

    // Recovery of unsaved text (recovery_journal.h): from now on the text is
    // kept in a recovery file in strFolder while it has unsaved changes;
    // the file goes when the document is saved, replaced or closed.
    void EnableRecovery(const std::string& strFolder);
    CRecoveryJournal* GetRecovery() const { return m_pRecovery.get(); }
    // Replaces the text by a recovered one (as an open does, the old one
    // going only once the new one is made): its path (none: untitled) and
    // encoding, modified, a new history, and its recovery file, strId,
    // kept as the document's own. FALSE, nothing changed, without memory.
    BOOL LoadRecoveredText(const CRecoveredText& rec, const std::string& strId);
    // Replaces the text by the contents of a file held in a block (UUDECODE
    // Document), as ReplaceText does; Save then writes the line ends that
    // file had. FALSE, nothing changed, without memory.
    BOOL ReplaceTextWithFile(HGLOBAL hBlock, DWORD dwLength);

    // How Save writes an LF: as CR LF, or as LF alone when the file opened
    // (or a decoded file put in its place) had LF alone (line_ends.h). A new
    // document writes CR LF.
    LineEnds m_lineEnds = LineEnds::CrLf;
    // The companion, whose output follows the line ends of its input.
    void SetLineEnds(LineEnds lineEnds) { m_lineEnds = lineEnds; }

    // The file as it was when opened or last saved (file_stamp.h).
    std::string m_strStampPath;
    CFileStamp m_diskStamp;

    HGLOBAL m_hText;
    DWORD m_dwCapacity;
    DWORD m_dwLength;
    DWORD m_dwCaret;
    DWORD m_dwCaretLine;
    DWORD m_dwLineCount;
    SHORT m_nEncoding;

    // Counts the changes of the text's bytes (an edit, a load, a pass over
    // the whole text, each soft break made or taken out; not a group of
    // changes that changed nothing), so that a view can tell whether what it
    // measured of the text still holds.
    std::uint64_t TextRevision() const { return m_nTextRevision; }

private:
    friend class CSoftBreakPass;
    // The one content edit: replaces [dwStart, dwEnd) by dwInserted bytes
    // that write() puts in place (given their address), after checking room
    // and range; see ReplaceRange.
    template <class Write>
    BOOL Splice(DWORD dwStart, DWORD dwEnd, DWORD dwInserted, CaretAfterEdit caret, Write write);
    // Frees the block and empties the counters (the encoding stays).
    void FreeText();
    // Replaces the text by an already filtered block (or none) and tells the
    // observers and the views as a load does; dwFreedLength is the length of
    // an old text already freed (0 when the text is still there).
    void AdoptText(HGLOBAL hText, DWORD dwKept, DWORD dwLines, DWORD dwFreedLength);
    // The capacity, grown from m_dwCapacity in 512-byte steps, that holds
    // dwNeeded bytes; 0 when it does not fit in 32 bits.
    DWORD SteppedCapacity(std::uint64_t dwNeeded) const;
    void RegisterEncodingCommands();
    void RegisterDetectCommands();
    // Open and Reload: the file's bytes become the text, both asked about
    // first when the load would lose bytes (AskHowToOpen). bOpen: detected
    // with Detect on Open set; Reload keeps the document's encoding.
    BOOL LoadFile(const std::string& path, bool bOpen);
    // An opened text takes the block (as AdoptFileBlock): a new history, no
    // recovery file, the line ends its bytes ask for, and the stamp of
    // strFile, the file behind it (empty: none).
    void TakeOpenedText(HGLOBAL hBlock, DWORD dwLength, const std::string& strFile);
    // With Detect on Open set: the encoding of the file's bytes.
    void DetectOnOpen(HGLOBAL hBlock, DWORD dwLength);
    // Open's question for a file whose bytes the load would lose
    // (charset_open.cpp): AsItIs when there are none or the user opens it
    // anyway, Converted when the converted copy is now the text (the open's
    // outcome AsCopy), Cancelled when the user stopped or the conversion
    // could not be made (the text untouched).
    // With Detect on Open set, also a text that loses nothing but that the
    // detector names a charset for which nShown (-1: the encoding Detect
    // chooses) would show as other characters.
    enum class OpenChoice { AsItIs, Converted, Cancelled };
    OpenChoice AskHowToOpen(const std::string& path, HGLOBAL hBlock, DWORD dwLength, int nShown);
    // The file's bytes in charset converted to nTarget become the text,
    // after a question when the conversion does not keep everything; FALSE,
    // nothing changed, when it cannot be made or the user cancels.
    BOOL OpenConverted(const std::string& path, HGLOBAL hBlock, DWORD dwLength,
                       const CFileCharset& charset, int nTarget);

    // The encodings Save As writes a copy in, in its list's order after
    // "as it is"; the text as Save writes it (no soft breaks, the line ends
    // of m_lineEnds).
    std::vector<TextCharset> SaveCopyTargets() const;
    std::string SavedForm() const;

    // The recovery file, if any, goes (saved, replaced, closed).
    void DiscardRecovery();

    std::vector<ITextObserver*> m_observers;
    int m_nChangeDepth = 0;
    std::uint64_t m_nTextRevision = 0;
    CUndoHistory m_undo{this};
    std::unique_ptr<CRecoveryJournal> m_pRecovery;

    friend class CTextPass;
};

// Brackets one command's changes for the text's observers while in scope.
class CChangeGroup {
public:
    explicit CChangeGroup(CVelloraDoc* pDoc) : m_pDoc(pDoc) { m_pDoc->BeginChanges(); }
    ~CChangeGroup() { m_pDoc->EndChanges(); }
    CChangeGroup(const CChangeGroup&) = delete;
    CChangeGroup& operator=(const CChangeGroup&) = delete;

private:
    CVelloraDoc* m_pDoc;
};
