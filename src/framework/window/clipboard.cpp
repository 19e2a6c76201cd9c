/*
 * Passes the clipboard calls on to the store installed in the context, or to a permanently closed
 * one when there is none, so callers need no null check. The primary selection falls back to the
 * same closed store. Format names live in a list in the context, and an identifier is 0xC000 plus
 * the name's position there, so existing names must keep their places.
 */
#include "framework/window/clipboard.h"

#include <cctype>
#include <vector>

#include "framework/base/context.h"

namespace {
class ClosedClipboard : public IClipboard {
public:
    BOOL Open(CWnd*) override { return FALSE; }
    BOOL Close() override { return FALSE; }
    BOOL Empty() override { return FALSE; }
    // The block was given away even though the call fails, so it has to be freed here or it would
    // leak.
    HGLOBAL SetData(UINT, HGLOBAL hMem) override { return GlobalFree(hMem); }
    HGLOBAL GetData(UINT) override { return nullptr; }
    BOOL IsFormatAvailable(UINT) override { return FALSE; }
};

// Holds no state: the clipboard while no backend is installed.
ClosedClipboard g_closed;

constexpr UINT kFirstRegistered = 0xC000;  // the context's m_clipboardFormats[0]

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    // Without the casts a char of 0x80 and above could be negative, which tolower does not accept.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

IClipboard* AfxGetClipboard() {
    IClipboard* pClipboard = AfxGetContext().m_hosts.pClipboard;
    return pClipboard ? pClipboard : &g_closed;
}
void AfxSetClipboard(IClipboard* pClipboard) { AfxGetContext().m_hosts.pClipboard = pClipboard; }

IClipboard* AfxGetPrimarySelection() {
    IClipboard* pSelection = AfxGetContext().m_hosts.pSelection;
    return pSelection ? pSelection : &g_closed;
}
void AfxSetPrimarySelection(IClipboard* pSelection) { AfxGetContext().m_hosts.pSelection = pSelection; }

UINT RegisterClipboardFormat(LPCSTR lpszFormat) {
    if (!lpszFormat || !*lpszFormat)
        return 0;
    std::string name(lpszFormat);
    std::vector<std::string>& names = AfxGetContext().m_clipboardFormats;
    // Repeating the second registered name in another letter case stops at index 1 and gives
    // 0xC001 again.
    for (size_t i = 0; i < names.size(); ++i)
        if (SameName(names[i], name))
            return kFirstRegistered + static_cast<UINT>(i);
    names.push_back(name);
    return kFirstRegistered + static_cast<UINT>(names.size() - 1);
}

BOOL AfxGetClipboardFormatName(UINT nFormat, std::string& name) {
    const std::vector<std::string>& names = AfxGetContext().m_clipboardFormats;
    // Predefined formats such as CF_TEXT lie below 0xC000 and have no name here.
    if (nFormat < kFirstRegistered || nFormat - kFirstRegistered >= names.size())
        return FALSE;
    name = names[nFormat - kFirstRegistered];
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT nFormat) { return AfxGetClipboard()->IsFormatAvailable(nFormat); }
BOOL EmptyClipboard() { return AfxGetClipboard()->Empty(); }
HGLOBAL SetClipboardData(UINT nFormat, HGLOBAL hMem) { return AfxGetClipboard()->SetData(nFormat, hMem); }
HGLOBAL GetClipboardData(UINT nFormat) { return AfxGetClipboard()->GetData(nFormat); }
BOOL CloseClipboard() { return AfxGetClipboard()->Close(); }
