/*
 * Keeps one global memory block per format and owns it until it is replaced or freed. A window
 * calls Open, then Empty, SetData or GetData, then Close; the last four fail unless a window has
 * the clipboard open. The calls that play another program skip Open and work on the same map.
 */
#include "framework/headless/memory_clipboard.h"

#include <cstring>

CMemoryClipboard::~CMemoryClipboard() { FreeAll(); }

void CMemoryClipboard::FreeAll() {
    for (auto& [format, hMem] : m_data)
        GlobalFree(hMem);
    m_data.clear();
}

BOOL CMemoryClipboard::Open(CWnd* pOwner) {
    // The same window may open again without closing; a different one is refused.
    if (m_bOpen && (m_bOther || m_pOwner != pOwner)) {
        ++m_nFailedOpens;
        return FALSE;
    }
    m_bOpen = true;
    m_bOther = false;
    m_pOwner = pOwner;
    ++m_nOpens;
    return TRUE;
}

BOOL CMemoryClipboard::Close() {
    if (!m_bOpen || m_bOther)
        return FALSE;
    m_bOpen = false;
    m_pOwner = nullptr;
    return TRUE;
}

BOOL CMemoryClipboard::Empty() {
    if (!m_bOpen || m_bOther)
        return FALSE;
    FreeAll();
    return TRUE;
}

// Ownership of hMem passes here even on failure, so the caller must not use or free it after a
// null return.
HGLOBAL CMemoryClipboard::SetData(UINT nFormat, HGLOBAL hMem) {
    if (!m_bOpen || m_bOther || nFormat == 0 || !hMem) {
        GlobalFree(hMem);
        return nullptr;
    }
    auto it = m_data.find(nFormat);
    if (it != m_data.end()) {
        // Setting the stored handle again must not free it, or the map would keep a dead block.
        if (it->second != hMem)
            GlobalFree(it->second);
        it->second = hMem;
    } else {
        m_data[nFormat] = hMem;
    }
    return hMem;
}

HGLOBAL CMemoryClipboard::GetData(UINT nFormat) {
    if (!m_bOpen || m_bOther)
        return nullptr;
    auto it = m_data.find(nFormat);
    return it == m_data.end() ? nullptr : it->second;
}

BOOL CMemoryClipboard::IsFormatAvailable(UINT nFormat) {
    return m_data.count(nFormat) ? TRUE : FALSE;
}

void CMemoryClipboard::HoldOpenByOtherProgram(bool bHold) {
    // Taking hold displaces a window that has it open. Releasing does nothing unless the other
    // program is the holder, so a window's own open survives.
    if (bHold) {
        m_bOpen = true;
        m_bOther = true;
        m_pOwner = nullptr;
    } else if (m_bOther) {
        m_bOpen = false;
        m_bOther = false;
    }
}

BOOL CMemoryClipboard::PutFromOtherProgram(UINT nFormat, const std::string& bytes, bool bKeepOthers) {
    if (m_bOpen && !m_bOther)
        return FALSE;
    // Allocated before anything is freed, so a failed allocation leaves the old contents in place.
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    if (!hMem)
        return FALSE;
    if (!bytes.empty()) {
        std::memcpy(GlobalLock(hMem), bytes.data(), bytes.size());
        GlobalUnlock(hMem);
    }
    if (!bKeepOthers)
        FreeAll();
    auto it = m_data.find(nFormat);
    if (it != m_data.end())
        GlobalFree(it->second);
    m_data[nFormat] = hMem;
    return TRUE;
}

std::string CMemoryClipboard::GetBytes(UINT nFormat) const {
    auto it = m_data.find(nFormat);
    if (it == m_data.end())
        return std::string();
    HGLOBAL hMem = it->second;
    const BYTE* p = GlobalLock(hMem);
    std::string out(reinterpret_cast<const char*>(p), GlobalSize(hMem));
    GlobalUnlock(hMem);
    return out;
}

// The two open counters keep their values.
void CMemoryClipboard::Reset() {
    FreeAll();
    m_bOpen = false;
    m_bOther = false;
    m_pOwner = nullptr;
}
