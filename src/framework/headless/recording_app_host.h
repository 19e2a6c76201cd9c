// A host for tests: records every message box and wait-cursor call and
// answers message boxes from a script (IDOK once the script is used up).
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "framework/docview/app_host.h"

class CRecordingAppHost : public IAppHost {
public:
    struct MessageBoxCall {
        std::string text;
        std::string caption;
        UINT type;
        std::vector<std::string> buttons;  // for MessageBoxButtons
    };

    int MessageBox(const std::string& text, const std::string& caption, UINT type) override;
    // Answered from the same script (a button index; 0, the default
    // button, once the script is used up).
    int MessageBoxButtons(const std::string& text, const std::string& caption, UINT type,
                          const std::vector<std::string>& buttons) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    // Answers for the coming message boxes, in order.
    void QueueAnswer(int nAnswer) { m_answers.push_back(nAnswer); }
    void Clear();

    std::vector<MessageBoxCall> m_messageBoxes;
    int m_nBeginWaitCursor = 0;
    int m_nEndWaitCursor = 0;
    // Begin calls not yet matched by an End.
    int m_nWaitDepth = 0;

private:
    std::deque<int> m_answers;
};

// Installs a host for the lifetime of the object and restores the default.
class CScopedAppHost {
public:
    explicit CScopedAppHost(IAppHost* host) { AfxSetHost(host); }
    ~CScopedAppHost() { AfxSetHost(nullptr); }
    CScopedAppHost(const CScopedAppHost&) = delete;
    CScopedAppHost& operator=(const CScopedAppHost&) = delete;
};
