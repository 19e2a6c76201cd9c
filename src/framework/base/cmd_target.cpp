/*
 * Looks commands up by id in a per-target table and records what update handlers set. Registration
 * goes through EntryFor, which keeps one entry per id, so OnCmdMsg can stop at the first match.
 */
#include "framework/base/cmd_target.h"

void CCmdUI::Enable(BOOL bOn) {
    m_bEnabled = bOn ? TRUE : FALSE;
    m_bEnableSet = true;
}

void CCmdUI::SetCheck(int nCheck) {
    m_nCheck = nCheck;
    m_bCheckSet = true;
}

void CCmdUI::SetText(LPCSTR lpszText) {
    m_strText = lpszText ? lpszText : "";
    m_bTextSet = true;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    for (Entry& e : m_entries) {
        if (e.nID != nID)
            continue;
        if (pCmdUI) {
            // An id with only a command handler gives FALSE for an update request, and the
            // reverse.
            if (!e.update)
                return FALSE;
            e.update(pCmdUI);
            return TRUE;
        }
        if (!e.command)
            return FALSE;
        e.command();
        return TRUE;
    }
    return FALSE;
}

// The reference holds only until the next new id, since push_back may move the entries.
CCmdTarget::Entry& CCmdTarget::EntryFor(UINT nID) {
    for (Entry& e : m_entries)
        if (e.nID == nID)
            return e;
    m_entries.push_back(Entry{nID, {}, {}});
    return m_entries.back();
}

void CCmdTarget::OnCommand(UINT nID, std::function<void()> handler) {
    EntryFor(nID).command = std::move(handler);
}

void CCmdTarget::OnUpdateCommand(UINT nID, std::function<void(CCmdUI*)> handler) {
    EntryFor(nID).update = std::move(handler);
}
