// A headless run of the editor: the test platforms, a scratch folder that
// holds the documents and the settings file (XDG_CONFIG_HOME points into
// it), and the application started as the program starts it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/vellora_app.h"
#include "document/vellora_doc.h"
#include "framework/docview/frame_wnd.h"
#include "framework/headless/headless_frame.h"
#include "framework/headless/headless_platform.h"

// A folder removed with its contents at the end.
class CScratchFolder {
public:
    CScratchFolder();
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;
    const std::string& Path() const { return m_strPath; }
    std::string operator/(const std::string& name) const { return m_strPath + "/" + name; }

private:
    std::string m_strPath;
};

void WriteBytes(const std::string& path, const std::string& bytes);
// The file's bytes, or nullopt when it cannot be read.
std::optional<std::string> ReadBytes(const std::string& path);

class AppFixture : public ::testing::Test {
protected:
    AppFixture();
    ~AppFixture() override;

    // The folder the settings file lives in, and the file.
    std::string ConfigFolder() const { return m_dir / "config"; }
    std::string IniPath() const { return ConfigFolder() + "/vellora.ini"; }
    // XDG_STATE_HOME, and the recovery folder in it.
    std::string StateFolder() const { return m_dir / "state"; }
    std::string RecoveryFolder() const { return StateFolder() + "/vellora"; }

    // Start-up as AfxWinMain does it, without the loop; then one idle pass.
    // strFile: the file named on the command line.
    void Start(const std::string& strFile = std::string());
    // The idle pass the message loop makes when the queue runs empty.
    void Idle();
    // A menu command, then the idle pass. TRUE when a target handled it.
    BOOL Command(UINT nID);
    // Closes what is open and writes the settings, as the program's end does.
    void Finish();

    CHeadlessFrame* Host() const { return m_appPlatform.GetFrame(); }
    CFrameWnd* Frame() const { return AfxGetMainWnd(); }
    CVelloraDoc* Doc() const;
    std::string DocText() const;
    // The status bar's pane as the host shows it.
    std::string Pane(int nIndex) const;
    // The recent-file list, newest first.
    std::vector<std::string> RecentFiles() const;

    CScratchFolder m_dir;
    CHeadlessPlatform m_platform;
    CHeadlessAppPlatform m_appPlatform;
    std::unique_ptr<CVelloraApp> m_app;

private:
    std::optional<std::string> m_savedConfigHome;
    std::optional<std::string> m_savedStateHome;
};
