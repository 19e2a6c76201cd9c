// The editor's one document: the text as one gapless block of bytes, the
// caret and the two line counters, and the encoding that decides which byte
// pairs are one character. Views, the clipboard code and the text tools read
// the members directly; the wrap layout and the tools also edit them, keeping
// the invariants below.
//
// Invariants: m_dwCaret <= m_dwLength <= m_dwCapacity; m_dwLineCount is 1
// plus the LF and CR bytes of the text; m_dwCaretLine counts the LF and CR
// bytes in front of the caret. Without a block, capacity, length, caret and
// caret line are 0 and the line count is 1.
#pragma once
#include <string>

#include "document/file_stamp.h"
#include "framework/document.h"
#include "framework/memory.h"
#include "framework/types.h"

class CCmdUI;
class CFile;

// Capacity at which typing stops growing the text (2^31 - 1 bytes).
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
    // Save: writes the text with CR LF line ends; clears the modified flag on
    // success. When path is the file opened or last saved and another
    // program has changed it since, asks first ("%1 has been changed by
    // another program since it was opened. Save over it anyway?"); No saves
    // nothing and returns FALSE, the text kept.
    BOOL OnSaveDocument(const std::string& path) override;

    // Editing at the caret; each sets the modified flag and sends its hints.
    // Inserts count copies of ch and moves the caret behind them.
    void InsertChars(BYTE ch, WORD count);
    // Deletes the bytes between dwPos and the caret; the caret ends at the
    // lower end.
    void DeleteTo(DWORD dwPos);
    // The byte at dwPos; 0 beyond the text or without a block.
    BYTE GetCharAt(DWORD dwPos) const;
    // Inserts a NUL-terminated text, keeping only bytes >= 0x20, TAB and LF.
    void InsertText(LPCSTR lpszText);
    // Converts NUL-terminated Rich Text to plain text and inserts it.
    void PasteRichText(LPCSTR lpszRtf);

    // For code that inserts bytes itself while holding the text (locked):
    // makes room for dwExtra more bytes. Returns the text's address, held
    // again (it may have moved), or nullptr when memory cannot be had; the
    // text is then unchanged and no longer held. Without a block lpText is
    // nullptr and the block is made.
    BYTE* GrowBuffer(BYTE* lpText, DWORD dwExtra);
    // Overlap-safe move of dwCount bytes.
    static void MoveBytes(BYTE* lpDst, const BYTE* lpSrc, DWORD dwCount);

    // Length (1 or 2) of the character starting at / ending at dwPos under
    // the document encoding. lpText is the text when the caller holds it.
    DWORD CharLength(DWORD dwPos, const BYTE* lpText = nullptr) const;
    DWORD PrevCharLength(DWORD dwPos, const BYTE* lpText = nullptr) const;

    // Encoding commands (ID_ENC_LATIN1 .. ID_ENC_PROPRIETARY) and their
    // update handlers, entered in the command table by the constructor.
    void OnEncLatin1();
    void OnEncBig5();
    void OnEncGb();
    void OnEncSjis();
    void OnEncKsc();
    void OnEncProprietary();
    void OnUpdateEncLatin1(CCmdUI* pCmdUI);
    void OnUpdateEncBig5(CCmdUI* pCmdUI);
    void OnUpdateEncGb(CCmdUI* pCmdUI);
    void OnUpdateEncSjis(CCmdUI* pCmdUI);
    void OnUpdateEncKsc(CCmdUI* pCmdUI);
    void OnUpdateEncProprietary(CCmdUI* pCmdUI);

    // Detect (ID_ENC_DETECT): guesses the text's encoding and switches to
    // it through its encoding command; plain ASCII changes nothing. Detect
    // on Open (ID_ENC_DETECT_ON_OPEN) toggles the setting, kept in the
    // application's settings file; with it on, File Open picks the encoding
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
    // Writes dwLength bytes of hBlock (none: an empty file) to path, with LF
    // as CR LF and no CR when bCRLF. The file is replaced only when written
    // completely. TRUE on success; a failure is reported.
    BOOL WriteFileBlock(const std::string& path, HGLOBAL hBlock, DWORD dwLength, BOOL bCRLF);
    // Writes the block to an open file in pieces of at most 2048 text bytes,
    // one Write call each. Throws CFileException.
    void WriteText(CFile& file, HGLOBAL hBlock, DWORD dwLength, BOOL bCRLF);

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

private:
    // Frees the block and empties the counters (the encoding stays).
    void FreeText();
    // Replaces the text by an already filtered block (or none) and tells the
    // views as a load does.
    void AdoptText(HGLOBAL hText, DWORD dwKept, DWORD dwLines);
    // The capacity, grown from m_dwCapacity in 512-byte steps, that holds
    // dwNeeded bytes; 0 when it does not fit in 32 bits.
    DWORD SteppedCapacity(std::uint64_t dwNeeded) const;
    void RegisterEncodingCommands();
    void RegisterDetectCommands();
    // With Detect on Open set: the encoding of the file's bytes.
    void DetectOnOpen(HGLOBAL hBlock, DWORD dwLength);
};
