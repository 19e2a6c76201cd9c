// The main window's menu and accelerators, built from the resource tables,
// the update of menu items before a popup opens, the recent-file list in the
// File menu, and the status prompt of the highlighted item.
#include <QApplication>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "framework/docview/frame_wnd.h"
#include "framework/qt/qt_main_window.h"
#include "framework/qt/qt_resources.h"
#include "framework/base/afx_ids.h"
#include "framework/docview/resources.h"
#include "framework/qt/qt_translation.h"

namespace {

// The Qt key of a virtual key of the accelerator table; 0 for none.
int QtKeyOfVirtualKey(UINT vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return int(vk);
    // F1 to F24, the reverse of VirtualKeyFromQt: 0x74 gives Key_F1 + 4, which is F5.
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + int(vk - 0x70);
    switch (vk) {
    case ACCK_INSERT: return Qt::Key_Insert;
    case ACCK_DELETE: return Qt::Key_Delete;
    case ACCK_PLUS: return Qt::Key_Plus;
    case ACCK_MINUS: return Qt::Key_Minus;
    default: return 0;
    }
}

// An entry whose key has no Qt counterpart gives an empty sequence, which AddShortcutsTo skips.
QKeySequence SequenceOf(const ACCELENTRY& a) {
    int key = QtKeyOfVirtualKey(a.nKey);
    if (!key)
        return QKeySequence();
    Qt::KeyboardModifiers mods;
    if (a.fFlags & ACCF_SHIFT)
        mods |= Qt::ShiftModifier;
    if (a.fFlags & ACCF_CONTROL)
        mods |= Qt::ControlModifier;
    if (a.fFlags & ACCF_ALT)
        mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(mods, Qt::Key(key)));
}

// The command id that AddMenuItems, SetRecentFileMenu or TrackPopupMenu stored in the action's
// data. A null action, or one without a number there (a separator, a submenu's title), gives 0,
// which MenuSelect passes on as no item.
UINT CommandOf(const QAction* pAction) {
    bool ok = false;
    UINT nID = pAction ? pAction->data().toUInt(&ok) : 0;
    return ok ? nID : 0;
}

}  // namespace

// Only the main frame's resource id is accepted; 0 is refused even if the resources hold 0 as that
// id.
BOOL CQtMainWindow::Load(UINT nIDResource) {
    const AFX_RESOURCES& res = AfxGetResources();
    if (nIDResource == 0 || nIDResource != res.nIDMainFrame)
        return FALSE;

    // The icon goes to the window manager once the window has its first
    // frame: on X every size of it is decoded and sent with the window
    // (some 350 KiB for seven sizes up to 256 pixels, about 3 ms), none of
    // which the first frame shows.
    m_pendingIcon = QtResourceIcon(nIDResource);
    // A window already shown has no first paint to wait for, so the icon is put at once.
    if (m_bShown)
        PutIcon();

    // The top level holds popups only; entries of another kind are passed over.
    for (const MENUENTRY& popup : res.menu) {
        if (popup.kind != MENU_POPUP)
            continue;
        QMenu* pMenu = menuBar()->addMenu(QtTr(popup.pszText));
        AddMenuItems(pMenu, popup.items);
    }

    AddShortcutsTo(this);
    return TRUE;
}

// The shortcuts belong to pWindow and go with it, but their commands run through this window and
// so reach its frame.
void CQtMainWindow::AddShortcutsTo(QWidget* pWindow) {
    const AFX_RESOURCES& res = AfxGetResources();
    for (const ACCELENTRY& a : res.accelerators) {
        QKeySequence seq = SequenceOf(a);
        if (seq.isEmpty())
            continue;
        UINT nID = a.nCmd;
        std::vector<QKeySequence> keys{seq};
        // The + key is = without Shift on most layouts: Ctrl+= zooms too.
        if (a.nKey == ACCK_PLUS)
            keys.push_back(QKeySequence(QKeyCombination(seq[0].keyboardModifiers(), Qt::Key_Equal)));
        for (const QKeySequence& k : keys) {
            auto* pShortcut = new QShortcut(k, pWindow);
            pShortcut->setContext(Qt::WindowShortcut);
            connect(pShortcut, &QShortcut::activated, this, [this, nID] { RunCommand(nID); });
        }
    }
}

// Calls itself for submenus, so each popup has its own three connections and its items are updated
// when that popup itself opens.
void CQtMainWindow::AddMenuItems(QMenu* pMenu, std::span<const MENUENTRY> items) {
    connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] { MenuAboutToShow(pMenu); });
    connect(pMenu, &QMenu::hovered, this, [this](QAction* a) { MenuSelect(CommandOf(a)); });
    connect(pMenu, &QMenu::aboutToHide, this, [this] { MenuSelect(0); });
    for (const MENUENTRY& item : items) {
        switch (item.kind) {
        case MENU_SEPARATOR: pMenu->addSeparator(); break;
        case MENU_POPUP: AddMenuItems(pMenu->addMenu(QtTr(item.pszText)), item.items); break;
        case MENU_ITEM: {
            // The text after "\t" shows at the right as the key name.
            QAction* pAction = pMenu->addAction(QtTr(item.pszText));
            pAction->setData(item.nID);
            pAction->setEnabled(!item.bGrayed);
            // The handler outlives this loop, so it captures a copy of the id and not the entry.
            UINT nID = item.nID;
            connect(pAction, &QAction::triggered, this, [this, nID] { RunCommand(nID); });
            // A multimap, because one command may stand in several menus; SetMenuItemState then
            // changes all of them.
            m_menuActions.emplace(item.nID, pAction);
            if (item.nID == afx::ID_FILE_MRU_FILE1)
                m_pRecentPlaceholder = pAction;
            break;
        }
        }
    }
}

void CQtMainWindow::MenuAboutToShow(QMenu* pMenu) {
    if (!m_pFrame)
        return;
    // The ids are gathered before the frame is called, so a change it makes to the menu does not
    // disturb the loop. Separators, submenu titles, hidden items and items with id 0 are left out.
    std::vector<UINT> ids;
    for (QAction* a : pMenu->actions())
        if (!a->isSeparator() && !a->menu() && a->isVisible())
            if (UINT nID = CommandOf(a))
                ids.push_back(nID);
    m_pFrame->OnInitMenuPopup(ids);
}

void CQtMainWindow::MenuSelect(UINT nID) {
    if (m_pFrame)
        m_pFrame->OnMenuSelect(nID);
}

void CQtMainWindow::SetMenuItemState(UINT nID, BOOL bEnabled, int nCheck) {
    auto range = m_menuActions.equal_range(nID);
    for (auto it = range.first; it != range.second; ++it) {
        QAction* a = it->second;
        if (a == m_pRecentPlaceholder && m_recentActions.empty())
            continue;  // stays grey while the list is empty
        a->setEnabled(bEnabled != FALSE);
        // Any nCheck but 0 shows the same check mark: 2 looks like 1.
        a->setCheckable(nCheck != 0);
        a->setChecked(nCheck != 0);
    }
}

// Replaces the whole list: the old actions are taken out first, then one is made for each text.
// Without the placeholder there is no place for the list, and nothing happens.
void CQtMainWindow::SetRecentFileMenu(UINT nIDFirst, const std::vector<std::string>& texts) {
    if (!m_pRecentPlaceholder)
        return;
    // The placeholder was made by the menu's addAction, so its parent is the menu the list belongs
    // in.
    QMenu* pMenu = qobject_cast<QMenu*>(m_pRecentPlaceholder->parent());
    for (QAction* a : m_recentActions) {
        // Erased by pointer and not by id, since the placeholder may be filed under the same id
        // and must stay.
        for (auto it = m_menuActions.begin(); it != m_menuActions.end();)
            it = it->second == a ? m_menuActions.erase(it) : std::next(it);
        if (pMenu)
            pMenu->removeAction(a);
        // Deleted later, so that an action whose triggered signal led here outlives that signal.
        a->deleteLater();
    }
    m_recentActions.clear();
    m_pRecentPlaceholder->setVisible(texts.empty());
    m_pRecentPlaceholder->setEnabled(false);
    if (!pMenu)
        return;
    for (size_t i = 0; i < texts.size(); ++i) {
        // Ids follow the order of the texts: three texts get nIDFirst, nIDFirst + 1 and nIDFirst +
        // 2.
        UINT nID = nIDFirst + UINT(i);
        auto* pAction = new QAction(QString::fromStdString(texts[i]), pMenu);
        pAction->setData(nID);
        connect(pAction, &QAction::triggered, this, [this, nID] { RunCommand(nID); });
        // Each goes directly before the placeholder, hence after those already inserted, which
        // keeps the order of the texts.
        pMenu->insertAction(m_pRecentPlaceholder, pAction);
        m_recentActions.push_back(pAction);
        m_menuActions.emplace(nID, pAction);
    }
}

// Prefers a visible item: the hidden placeholder can share its id with the first recent file. If
// all are hidden the first one is returned, and null if the id has no item.
QAction* CQtMainWindow::FindMenuAction(UINT nID) const {
    auto range = m_menuActions.equal_range(nID);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->isVisible())
            return it->second;
    return range.first != range.second ? range.first->second : nullptr;
}

UINT CQtMainWindow::TrackPopupMenu(std::span<const UINT> ids) {
    QMenu menu(this);
    connect(&menu, &QMenu::hovered, this, [this](QAction* a) { MenuSelect(CommandOf(a)); });
    for (UINT nID : ids) {
        if (nID == 0) {
            menu.addSeparator();
            continue;
        }
        // Text and enabled state are copied from the menu bar's item as it is now; an id without
        // an item there is left out.
        const QAction* pItem = FindMenuAction(nID);
        if (!pItem)
            continue;
        QAction* pAction = menu.addAction(pItem->text());
        pAction->setData(nID);
        pAction->setEnabled(pItem->isEnabled());
    }
    // Blocks until the user chooses or dismisses the menu. These actions have no triggered
    // handler, so the caller must run the command returned.
    QAction* pChosen = menu.exec(QCursor::pos());
    // This menu has no aboutToHide connection, so the highlighted item's prompt is cleared here.
    MenuSelect(0);
    return CommandOf(pChosen);
}
