// Message boxes and the wait cursor on the Qt backend.
#pragma once
#include "framework/docview/app_host.h"

class CQtAppHost : public IAppHost {
public:
    // A QMessageBox with the caption, the buttons of the MB_ type and its
    // icon (MB_ICONHAND stop sign, MB_ICONQUESTION question mark,
    // MB_ICONEXCLAMATION warning, MB_ICONASTERISK information).
    int MessageBox(const std::string& text, const std::string& caption, UINT type) override;
    // A QMessageBox with push buttons carrying the texts.
    int MessageBoxButtons(const std::string& text, const std::string& caption, UINT type,
                          const std::vector<std::string>& buttons) override;
    // The wait cursor over the whole program; calls nest.
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    int m_nWaitDepth = 0;
};
