/*
 * Stores each message box call, then takes the next answer from one queue shared by both kinds of
 * box, so answers must be queued in the order the boxes appear.
 */
#include "framework/headless/recording_app_host.h"

int CRecordingAppHost::MessageBox(const std::string& text, const std::string& caption, UINT type) {
    m_messageBoxes.push_back(MessageBoxCall{text, caption, type, {}});
    if (m_answers.empty())
        return IDOK;
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

int CRecordingAppHost::MessageBoxButtons(const std::string& text, const std::string& caption,
                                         UINT type, const std::vector<std::string>& buttons) {
    m_messageBoxes.push_back(MessageBoxCall{text, caption, type, buttons});
    if (m_answers.empty())
        return 0;
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void CRecordingAppHost::BeginWaitCursor() {
    ++m_nBeginWaitCursor;
    ++m_nWaitDepth;
}

void CRecordingAppHost::EndWaitCursor() {
    // The totals only grow until Clear, while the depth falls: Begin, Begin, End gives totals 2
    // and 1 and a depth of 1.
    ++m_nEndWaitCursor;
    --m_nWaitDepth;
}

void CRecordingAppHost::Clear() {
    m_messageBoxes.clear();
    // Unused answers go too, so they cannot reach a later box.
    m_answers.clear();
    m_nBeginWaitCursor = 0;
    m_nEndWaitCursor = 0;
    m_nWaitDepth = 0;
}
