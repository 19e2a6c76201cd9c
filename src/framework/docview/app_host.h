// What the document and file code need from the running program: message
// boxes, the wait cursor and the application name. A backend (headless for
// tests, Qt for the editor) installs one host at start.
#pragma once
#include <string>
#include <vector>

#include "framework/base/types.h"

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class IAppHost {
public:
    virtual ~IAppHost() = default;
    // Shows a modal message box and returns the button pressed (IDOK, ...).
    virtual int MessageBox(const std::string& text, const std::string& caption, UINT type) = 0;
    // A modal message box with buttons of its own (texts with & mnemonics),
    // left to right, the first the default one, the last the answer to
    // Escape. The index of the button pressed; a host without message
    // boxes gives the last.
    virtual int MessageBoxButtons(const std::string& text, const std::string& caption, UINT type,
                                  const std::vector<std::string>& buttons) {
        (void)text, (void)caption, (void)type;
        return int(buttons.size()) - 1;
    }
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

// The installed host; never null (a quiet default answers IDOK until one is set).
IAppHost* AfxGetHost();
void AfxSetHost(IAppHost* host);

// The application name, the caption of every message box: the current
// application's once it has started (CWinApp::InitApplication), otherwise
// "Vellora Windows Application".
std::string AfxGetAppName();

// A message box with the application name as caption.
int AfxMessageBox(const std::string& text, UINT type = MB_OK);
int AfxMessageBoxButtons(const std::string& text, UINT type, const std::vector<std::string>& buttons);

// A path as a message shows it: one longer than nMaxLen bytes keeps its
// start and its end (the file name) and loses its middle to "...", so that
// no box has to lay out a path of any length. UTF-8 characters stay whole.
constexpr size_t MESSAGE_PATH_MAX = 120;
std::string AfxMessagePath(const std::string& path, size_t nMaxLen = MESSAGE_PATH_MAX);
