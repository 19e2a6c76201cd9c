/*
 * Sends the global clipboard calls to whichever store is installed, and keeps a table of format
 * names that no store owns. The clipboard and the primary selection each have a pointer; both
 * start on one shared closed store, and setting null returns to it, so callers need no null check.
 * The plain functions at the end reach the clipboard only.
 */
#include "framework/clipboard.h"

#include <cctype>
#include <vector>

namespace {
class ClosedClipboard : public IClipboard {
public:
    BOOL Open(CWnd*) override { return FALSE; }
    BOOL Close() override { return FALSE; }
    BOOL Empty() override { return FALSE; }
    // The caller has given the block up by calling, so it is freed here even though nothing is
    // stored.
    HGLOBAL SetData(UINT, HGLOBAL hMem) override { return GlobalFree(hMem); }
    HGLOBAL GetData(UINT) override { return nullptr; }
    BOOL IsFormatAvailable(UINT) override { return FALSE; }
};

ClosedClipboard g_closed;
IClipboard* g_clipboard = &g_closed;
IClipboard* g_selection = &g_closed;

constexpr UINT kFirstRegistered = 0xC000;
// Names are only appended: removing or reordering one would change what identifiers already handed
// out mean.
std::vector<std::string> g_names;  // index i holds format kFirstRegistered + i

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

IClipboard* AfxGetClipboard() { return g_clipboard; }
void AfxSetClipboard(IClipboard* pClipboard) { g_clipboard = pClipboard ? pClipboard : &g_closed; }

IClipboard* AfxGetPrimarySelection() { return g_selection; }
void AfxSetPrimarySelection(IClipboard* pSelection) { g_selection = pSelection ? pSelection : &g_closed; }

UINT RegisterClipboardFormat(LPCSTR lpszFormat) {
    if (!lpszFormat || !*lpszFormat)
        return 0;
    std::string name(lpszFormat);
    // The first name registered gets 0xC000 and the second 0xC001; the first again, in other
    // letter case, matches index 0 and gives 0xC000.
    for (size_t i = 0; i < g_names.size(); ++i)
        if (SameName(g_names[i], name))
            return kFirstRegistered + static_cast<UINT>(i);
    g_names.push_back(name);
    return kFirstRegistered + static_cast<UINT>(g_names.size() - 1);
}

BOOL AfxGetClipboardFormatName(UINT nFormat, std::string& name) {
    if (nFormat < kFirstRegistered || nFormat - kFirstRegistered >= g_names.size())
        return FALSE;
    name = g_names[nFormat - kFirstRegistered];
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT nFormat) { return g_clipboard->IsFormatAvailable(nFormat); }
BOOL EmptyClipboard() { return g_clipboard->Empty(); }
HGLOBAL SetClipboardData(UINT nFormat, HGLOBAL hMem) { return g_clipboard->SetData(nFormat, hMem); }
HGLOBAL GetClipboardData(UINT nFormat) { return g_clipboard->GetData(nFormat); }
BOOL CloseClipboard() { return g_clipboard->Close(); }
