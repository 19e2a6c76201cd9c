// Everything a headless test needs installed at once: the fake fonts, the
// in-memory clipboard, the scripted dialogs, a recording app host and timers
// the test advances by hand. It installs them when constructed and puts the
// framework's defaults back (with the clipboard emptied and every key up)
// when destroyed.
#pragma once
#include "framework/headless/fake_font.h"
#include "framework/headless/manual_timers.h"
#include "framework/headless/memory_clipboard.h"
#include "framework/headless/recording_app_host.h"
#include "framework/headless/scripted_dialogs.h"

class CHeadlessPlatform {
public:
    CHeadlessPlatform();
    ~CHeadlessPlatform();
    CHeadlessPlatform(const CHeadlessPlatform&) = delete;
    CHeadlessPlatform& operator=(const CHeadlessPlatform&) = delete;

    CFakeFontFactory m_fonts;
    CMemoryClipboard m_clipboard;
    CScriptedDialogs m_dialogs;
    CRecordingAppHost m_app;
    CManualTimers m_timers;
};
