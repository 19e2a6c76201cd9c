/*
 * Hands out a cell device sized to the current client area.
 */
#include "support/cell_window.h"

#include "support/cell_device.h"

std::unique_ptr<IDevice> CCellWindow::MakeClientDevice() {
    CRect rc;
    GetClientRect(&rc);
    return std::make_unique<CCellDevice>(rc.Width(), rc.Height());
}
