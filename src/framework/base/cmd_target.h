// Command routing: each command target keeps a small table from command id
// to a handler and an update handler. The frame routes a command to the view,
// then the document, then itself, then the application; the first target
// whose table holds the id handles it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/base/object.h"
#include "framework/base/types.h"

// The user-interface object an update handler fills: a menu item, a toolbar
// button or a status-bar pane. The base class records what was set; backends
// read the record after the handler ran.
class CCmdUI {
public:
    explicit CCmdUI(UINT nID = 0) : m_nID(nID) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetText(LPCSTR lpszText);

    UINT m_nID;
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    std::string m_strText;
    bool m_bEnableSet = false;
    bool m_bCheckSet = false;
    bool m_bTextSet = false;
};

class CCmdTarget : public CObject {
public:
    // Runs the handler for nID (pCmdUI null) or its update handler. Returns
    // TRUE when this target's table holds an entry of that kind for nID.
    virtual BOOL OnCmdMsg(UINT nID, CCmdUI* pCmdUI);

protected:
    void OnCommand(UINT nID, std::function<void()> handler);
    void OnUpdateCommand(UINT nID, std::function<void(CCmdUI*)> handler);

private:
    struct Entry {
        UINT nID;
        std::function<void()> command;
        std::function<void(CCmdUI*)> update;
    };
    Entry& EntryFor(UINT nID);
    std::vector<Entry> m_entries;
};
