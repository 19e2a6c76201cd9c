// An in-memory clipboard for tests. It is one store for the whole process,
// so two views stand for two programs sharing the system clipboard; a third
// program can hold it open (so that opening fails) or put data on it.
#pragma once
#include <map>
#include <string>

#include "framework/window/clipboard.h"

class CMemoryClipboard : public IClipboard {
public:
    CMemoryClipboard() = default;
    ~CMemoryClipboard() override;
    CMemoryClipboard(const CMemoryClipboard&) = delete;
    CMemoryClipboard& operator=(const CMemoryClipboard&) = delete;

    BOOL Open(CWnd* pOwner) override;
    BOOL Close() override;
    BOOL Empty() override;
    HGLOBAL SetData(UINT nFormat, HGLOBAL hMem) override;
    HGLOBAL GetData(UINT nFormat) override;
    BOOL IsFormatAvailable(UINT nFormat) override;

    // Another program opens the clipboard and keeps it open (Open fails for
    // every window meanwhile), or closes it again.
    void HoldOpenByOtherProgram(bool bHold);
    // Another program puts these bytes under the format (one block of
    // exactly that size), first emptying the clipboard unless bKeepOthers
    // (so several formats can be offered together). FALSE while a window
    // has the clipboard open or a block cannot be had.
    BOOL PutFromOtherProgram(UINT nFormat, const std::string& bytes, bool bKeepOthers = false);
    // The bytes of the block under the format; empty when there is none.
    std::string GetBytes(UINT nFormat) const;
    // Frees every block, closes the clipboard.
    void Reset();

    bool IsOpen() const { return m_bOpen; }
    CWnd* GetOwner() const { return m_pOwner; }
    int FormatCount() const { return static_cast<int>(m_data.size()); }
    int m_nOpens = 0;        // successful Open calls by windows
    int m_nFailedOpens = 0;  // Open calls that failed

private:
    void FreeAll();

    std::map<UINT, HGLOBAL> m_data;
    bool m_bOpen = false;
    bool m_bOther = false;  // open by another program
    CWnd* m_pOwner = nullptr;
};
