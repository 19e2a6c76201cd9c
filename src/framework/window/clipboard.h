// The system clipboard: one store of blocks by format, opened by one window
// at a time. Format names are registered once per name for the whole
// process, so every caller that registers a name gets the same identifier.
// The backend installs the store (an in-memory one for tests, the desktop's
// clipboard for the editor).
#pragma once
#include <string>

#include "framework/base/memory.h"
#include "framework/base/types.h"

class CWnd;

constexpr UINT CF_TEXT = 1;

// GlobalAlloc flag for a block handed to the clipboard, which other programs
// then read. Every block here can be shared, so the flag only marks intent.
constexpr UINT GMEM_DDESHARE = 0x2000;

class IClipboard {
public:
    virtual ~IClipboard() = default;
    // FALSE while another window (or program) has the clipboard open.
    virtual BOOL Open(CWnd* pOwner) = 0;
    virtual BOOL Close() = 0;
    // Frees every block; only while open.
    virtual BOOL Empty() = 0;
    // Stores hMem under the format, replacing (and freeing) an earlier one.
    // The clipboard takes the block in every case: when the call fails
    // (clipboard not open) the block is freed and nullptr returned.
    virtual HGLOBAL SetData(UINT nFormat, HGLOBAL hMem) = 0;
    // The clipboard's own block (not to be freed), or nullptr; only while open.
    virtual HGLOBAL GetData(UINT nFormat) = 0;
    // Whether a block of the format is there; needs no opening.
    virtual BOOL IsFormatAvailable(UINT nFormat) = 0;
};

// The installed clipboard; never null (the default is an empty store that
// cannot be opened).
IClipboard* AfxGetClipboard();
void AfxSetClipboard(IClipboard* pClipboard);

// The X primary selection, a second store of the same kind: what is
// selected is offered there, and the middle button pastes from it. Never
// null; where the platform has none the default store cannot be opened, so
// offering and pasting do nothing.
IClipboard* AfxGetPrimarySelection();
void AfxSetPrimarySelection(IClipboard* pSelection);

// A format identifier (0xC000 and up) for the name; the same for every call
// with that name (letter case ignored). 0 for an empty name.
UINT RegisterClipboardFormat(LPCSTR lpszFormat);
// The name a format was registered under; FALSE for unregistered ones.
BOOL AfxGetClipboardFormatName(UINT nFormat, std::string& name);

// The calls on the installed clipboard; CWnd::OpenClipboard opens it.
BOOL IsClipboardFormatAvailable(UINT nFormat);
BOOL EmptyClipboard();
HGLOBAL SetClipboardData(UINT nFormat, HGLOBAL hMem);
HGLOBAL GetClipboardData(UINT nFormat);
BOOL CloseClipboard();
