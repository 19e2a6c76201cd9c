// The window the editor view lives in when the tests lay a text out as
// vellora-tool wrap must: the window model over a client area of a given
// number of columns and rows measured with the cell device. It has no
// pixels: nothing is shown, and the model keeps what the view sets (scroll
// bars, caret, invalid region) for it to read back.
#pragma once
#include "framework/docview/window_model.h"

class CCellWindow : public CWindowModel {
public:
    CCellWindow(int cxColumns, int cyRows) { SetClientSize(cxColumns, cyRows); }

protected:
    void MovePixels(const CRect&, int, int) override {}
    void ErasePixels(const CRegion&) override {}
    void ResizePixels(int, int) override {}
    std::unique_ptr<IDevice> MakeClientDevice() override;
    std::unique_ptr<IDevice> MakePaintDevice(const CRegion&) override { return MakeClientDevice(); }
};
