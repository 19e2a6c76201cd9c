// The main window's control bars: the toolbar with the resource pictures and
// the status bar with its panes. Hovering a button shows its prompt.
#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "framework/docview/app.h"
#include "framework/docview/frame_wnd.h"
#include "framework/qt/qt_main_window.h"
#include "framework/qt/qt_resources.h"
#include "framework/base/afx_ids.h"
#include "framework/docview/resources.h"
#include "framework/qt/qt_translation.h"

namespace {

// Room on either side of an indicator's text.
constexpr int PANE_MARGIN = 6;

// The tool tip of a button: the resource's, else the first line of its prompt.
QString ToolTipOf(UINT nID) {
    for (const TOOLBARBUTTON& b : AfxGetResources().toolbar)
        if (b.nID == nID && b.pszTip)
            return QtTr(b.pszTip);
    // A prompt without a line break is taken whole, since substr accepts npos as its length: "Save
    // the file\nSave" gives "Save the file", and "Save" stays "Save".
    std::string prompt = AfxLoadString(nID);
    return QString::fromStdString(prompt.substr(0, prompt.find('\n')));
}

}  // namespace

// Makes an empty bar under nIDBar and refuses an id already in use. LoadToolBarBitmap and
// SetToolBarButtons find the bar by this id, so they return FALSE until it exists.
BOOL CQtMainWindow::CreateToolBar(UINT nIDBar, DWORD dwStyle) {
    if (m_toolBars.count(nIDBar))
        return FALSE;
    auto* pBar = new QToolBar(this);
    pBar->setObjectName(QStringLiteral("toolBar%1").arg(nIDBar));
    pBar->setMovable(false);
    pBar->setFloatable(false);
    // Without this a right click would reach QMainWindow, whose built-in menu lets the user hide
    // bars behind ShowControlBar's back.
    pBar->setContextMenuPolicy(Qt::PreventContextMenu);
    // Lets eventFilter see the pointer leave the bar; QAction reports hovering but not its end.
    pBar->installEventFilter(this);
    addToolBar((dwStyle & CBRS_ALIGN_BOTTOM) ? Qt::BottomToolBarArea : Qt::TopToolBarArea, pBar);
    m_toolBars[nIDBar].pBar = pBar;
    return TRUE;
}

// Only stores the pictures. SetToolBarButtons reads them while it makes the buttons, so this has
// to come first; buttons already on the bar keep their icons.
BOOL CQtMainWindow::LoadToolBarBitmap(UINT nIDBar, UINT nIDBitmap) {
    auto it = m_toolBars.find(nIDBar);
    // The test for 0 counts when nIDMainFrame is itself 0, as the two ids would then match.
    if (it == m_toolBars.end() || nIDBitmap == 0 || nIDBitmap != AfxGetResources().nIDMainFrame)
        return FALSE;
    // Collected apart from the bar, so that one missing picture leaves the bar's earlier images
    // untouched.
    std::vector<QIcon> images;
    for (int i = 0; i < int(AfxGetResources().toolbarImages.size()); ++i) {
        QIcon icon = QtToolbarImage(nIDBitmap, i);
        if (icon.isNull())
            return FALSE;
        images.push_back(icon);
    }
    it->second.images = std::move(images);
    return TRUE;
}

// Replaces all buttons of the bar. Positions count separators but pictures do not: for {A,
// ID_SEPARATOR, B} the positions are 0, 1 and 2, while A takes image 0 and B image 1.
// SetButtonState's nIndex is such a position.
BOOL CQtMainWindow::SetToolBarButtons(UINT nIDBar, std::span<const UINT> buttons) {
    auto it = m_toolBars.find(nIDBar);
    if (it == m_toolBars.end())
        return FALSE;
    ToolBar& bar = it->second;
    bar.pBar->clear();
    bar.positions.clear();
    size_t nImage = 0;
    for (UINT nID : buttons) {
        if (nID == afx::ID_SEPARATOR) {
            bar.positions.push_back(bar.pBar->addSeparator());
            continue;
        }
        // A button beyond the last picture gets a null icon, and the bar shows its text instead.
        QIcon icon = nImage < bar.images.size() ? bar.images[nImage] : QIcon();
        ++nImage;
        QAction* pAction = bar.pBar->addAction(icon, ToolTipOf(nID));
        pAction->setData(nID);
        connect(pAction, &QAction::triggered, this, [this, nID] { RunCommand(nID); });
        connect(pAction, &QAction::hovered, this, [this, nID] { MenuSelect(nID); });
        bar.positions.push_back(pAction);
    }
    return TRUE;
}

// Ignores a position that is out of range or holds a separator.
void CQtMainWindow::SetButtonState(UINT nIDBar, int nIndex, BOOL bEnabled, int nCheck) {
    QAction* pAction = FindToolBarAction(nIDBar, nIndex);
    if (!pAction || pAction->isSeparator())
        return;
    pAction->setEnabled(bEnabled != FALSE);
    // Any nonzero nCheck shows the button pressed, so 2 looks the same as 1. At 0 the action is
    // not checkable either, so a click on a plain button does not leave it pressed.
    pAction->setCheckable(nCheck != 0);
    pAction->setChecked(nCheck != 0);
}

BOOL CQtMainWindow::CreateStatusBar(UINT nIDBar, DWORD) {
    if (m_statusBars.count(nIDBar))
        return FALSE;
    auto* pBar = new QStatusBar(this);
    pBar->setObjectName(QStringLiteral("statusBar%1").arg(nIDBar));
    setStatusBar(pBar);
    m_statusBars[nIDBar].pBar = pBar;
    return TRUE;
}

// Replaces all panes; SetPaneText's nIndex is then the place in this list, whichever side of the
// bar the pane stands on.
BOOL CQtMainWindow::SetStatusPanes(UINT nIDBar, std::span<const STATUSPANE> panes) {
    auto it = m_statusBars.find(nIDBar);
    if (it == m_statusBars.end())
        return FALSE;
    StatusBar& bar = it->second;
    for (QLabel* pLabel : bar.panes) {
        // removeWidget only takes the label off the bar and hides it, so the label must be deleted
        // as well.
        bar.pBar->removeWidget(pLabel);
        pLabel->deleteLater();
    }
    bar.panes.clear();
    for (const STATUSPANE& pane : panes) {
        auto* pLabel = new QLabel(bar.pBar);
        pLabel->setObjectName(QStringLiteral("pane%1").arg(pane.nID));
        // Keeps text that looks like markup, such as "<b>", from being rendered as rich text.
        pLabel->setTextFormat(Qt::PlainText);
        if (pane.bStretch) {
            pLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            bar.pBar->addWidget(pLabel, 1);
        } else {
            pLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            pLabel->setAlignment(Qt::AlignCenter);
            // strWidthText is only measured, never shown: a text 40 pixels wide gives a pane of 40
            // + 2 * 6 = 52. The fixed width keeps the neighbouring panes in place when SetPaneText
            // changes the text.
            int cx = pLabel->fontMetrics().horizontalAdvance(QString::fromStdString(pane.strWidthText));
            pLabel->setFixedWidth(cx + 2 * PANE_MARGIN);
            // Permanent widgets sit at the right end and are not covered by the bar's temporary
            // messages.
            bar.pBar->addPermanentWidget(pLabel);
        }
        bar.panes.push_back(pLabel);
    }
    return TRUE;
}

void CQtMainWindow::SetPaneText(UINT nIDBar, int nIndex, const std::string& strText) {
    if (QLabel* pLabel = FindPane(nIDBar, nIndex))
        pLabel->setText(QString::fromStdString(strText));
}

// The id may belong to either kind of bar, so both maps are tried; an unknown id does nothing.
void CQtMainWindow::ShowControlBar(UINT nIDBar, BOOL bShow) {
    if (QToolBar* pBar = FindToolBar(nIDBar))
        pBar->setVisible(bShow != FALSE);
    if (QStatusBar* pBar = FindStatusBar(nIDBar))
        pBar->setVisible(bShow != FALSE);
}

QAction* CQtMainWindow::FindToolBarAction(UINT nIDBar, int nIndex) const {
    auto it = m_toolBars.find(nIDBar);
    if (it == m_toolBars.end() || nIndex < 0 || size_t(nIndex) >= it->second.positions.size())
        return nullptr;
    return it->second.positions[size_t(nIndex)];
}

QLabel* CQtMainWindow::FindPane(UINT nIDBar, int nIndex) const {
    auto it = m_statusBars.find(nIDBar);
    if (it == m_statusBars.end() || nIndex < 0 || size_t(nIndex) >= it->second.panes.size())
        return nullptr;
    return it->second.panes[size_t(nIndex)];
}

QToolBar* CQtMainWindow::FindToolBar(UINT nIDBar) const {
    auto it = m_toolBars.find(nIDBar);
    return it == m_toolBars.end() ? nullptr : it->second.pBar;
}

QStatusBar* CQtMainWindow::FindStatusBar(UINT nIDBar) const {
    auto it = m_statusBars.find(nIDBar);
    return it == m_statusBars.end() ? nullptr : it->second.pBar;
}

// Leaving the toolbar takes its button's prompt away again.
bool CQtMainWindow::eventFilter(QObject* pWatched, QEvent* e) {
    // MenuSelect(0) undoes the MenuSelect(nID) sent by the hovered signal. The event is then
    // passed on, so the bar still handles its own Leave.
    if (e->type() == QEvent::Leave && qobject_cast<QToolBar*>(pWatched))
        MenuSelect(0);
    return QMainWindow::eventFilter(pWatched, e);
}
