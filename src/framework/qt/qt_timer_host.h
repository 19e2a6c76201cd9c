// The framework's timers on the Qt backend: one QTimer each, firing from
// the event loop (modal dialogs' loops included).
#pragma once
#include <QPointer>
#include <QTimer>
#include <map>

#include "framework/window/timer.h"

class CQtTimerHost : public ITimerHost {
public:
    ~CQtTimerHost() override;
    UINT SetTimer(UINT nElapse, std::function<void()> fnTick) override;
    void KillTimer(UINT nIDEvent) override;

private:
    std::map<UINT, QPointer<QTimer>> m_timers;
    UINT m_nNextID = 1;
};
