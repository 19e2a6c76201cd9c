// The framework's process state in one object: the singletons (the current
// application, the string source and resources, the backend's hosts, the
// catalogue), what the input has left behind (the keys down, the mouse
// capture, the wheel setting), the caches (registered clipboard formats, the
// text decoders) and the test hooks of the memory blocks. The framework
// reaches all of it through AfxGetContext(); no framework file keeps state
// of its own elsewhere (a test reads the sources and holds that).
//
// Who installs what:
//  - the process starts with a context of its own, made on first use and
//    never destroyed, so that the application object (a global made before
//    main), the command-line companion, the fuzzers and the benchmarks have
//    one before anything installs another;
//  - a backend puts its hosts into the current context when it is made
//    (InstallHosts) and takes them out when it goes (RemoveHosts);
//  - the tests run each test in a fresh context (AfxSetContext), so that no
//    test sees another's hooks, keys, capture or caches.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/types.h"

class CMessageCatalogue;
class CWinApp;
class CWnd;
class IAppHost;
class IClipboard;
class IDialogHost;
class IFontFactory;
class ITimerHost;
struct AFX_RESOURCES;

using AFX_STRING_SOURCE = LPCSTR (*)(UINT nID);

// What a backend lends the framework while it lives; a host it leaves
// nullptr is not its to install or take out (the headless backend has no
// primary selection: a test lends one of its own).
struct AFX_PLATFORM_HOSTS {
    IFontFactory* pFonts = nullptr;
    IClipboard* pClipboard = nullptr;
    IClipboard* pSelection = nullptr;
    IDialogHost* pDialogs = nullptr;
    IAppHost* pApp = nullptr;
    ITimerHost* pTimers = nullptr;
};

// State a backend keeps with the context, so that it goes with it (the Qt
// backend's dialog script, for instance).
class CContextPart {
public:
    virtual ~CContextPart() = default;
};

class CFrameworkContext {
public:
    // Every member at the framework's start value: the quiet hosts, no
    // application, no keys down, no hook armed.
    CFrameworkContext();
    ~CFrameworkContext();
    CFrameworkContext(const CFrameworkContext&) = delete;
    CFrameworkContext& operator=(const CFrameworkContext&) = delete;

    // The backend's hosts in, with every key up; the same hosts out again,
    // back to the framework's defaults, with every key up.
    void InstallHosts(const AFX_PLATFORM_HOSTS& hosts);
    void RemoveHosts(const AFX_PLATFORM_HOSTS& hosts);

    // Singletons (framework/docview/app.h, resources.h, translation.h).
    CWinApp* m_pApp = nullptr;
    AFX_STRING_SOURCE m_pfnStrings = nullptr;
    const AFX_RESOURCES* m_pResources = nullptr;
    const CMessageCatalogue* m_pCatalogue = nullptr;
    char m_szLanguage[32] = {};

    // The backend's hosts; nullptr for the framework's quiet default, which
    // the accessor gives instead (app_host.h, clipboard.h, dialog_host.h,
    // font.h, timer.h).
    AFX_PLATFORM_HOSTS m_hosts;

    // Input state (key_state.h, wnd.h, wheel.h).
    std::array<bool, 256> m_keysDown{};
    CWnd* m_pCapture = nullptr;
    UINT m_nWheelScrollLines = 3;

    // Caches: the registered clipboard format names, index i for format
    // 0xC000 + i (clipboard.h); the text decoders, one per encoding made on
    // first use, kept as a part that text_decoder.cpp defines, so that the
    // context knows nothing of the encodings.
    std::vector<std::string> m_clipboardFormats;
    std::unique_ptr<CContextPart> m_pTextDecoders;

    // The memory blocks' counts and test hooks (memory.h, MemTest).
    long m_nMemFailNth = 0;
    bool m_bMemFailAll = false;
    long m_nMemAttempts = 0;
    long m_nMemLiveBlocks = 0;

    // The backend's own state (nullptr until it asks for it).
    std::unique_ptr<CContextPart> m_pBackend;
};

// The context in use: the one last installed, else the process's own.
CFrameworkContext& AfxGetContext();
// Makes pContext the context in use (nullptr: the process's own again) and
// returns the one it replaces. The caller keeps ownership; a context must
// stay installed no longer than it lives.
CFrameworkContext* AfxSetContext(CFrameworkContext* pContext);
