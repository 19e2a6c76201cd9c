// The Qt backend's part of the framework context (framework/base/context.h): the
// dialog owner, the tests' dialog script and the print progress shown, kept
// with the context so that each test starts without another's.
#pragma once
#include <QPointer>
#include <QStringList>
#include <deque>
#include <functional>

#include "framework/base/context.h"

class QDialog;
class QProgressDialog;
class QWidget;

class CQtContext : public CContextPart {
public:
    QPointer<QWidget> m_owner;  // the window that owns the dialogs (qt_modal.h)
    std::deque<std::function<void(QDialog*)>> m_script;  // QtDialogScript
    bool m_bRejectUnscripted = false;
    QStringList m_shown;
    QProgressDialog* m_pActiveProgress = nullptr;  // CQtPrintProgress::GetActive
};

// The current context's Qt part, made on first use.
CQtContext& QtContext();
