// A measuring device for the text layout of vellora-tool wrap: a cell font
// in which every one-byte character is one unit wide and every double-byte
// character two (under UTF-8 a wide cluster two, any other one), the line
// one unit high. It draws nothing.
#pragma once
#include "framework/window/device.h"

class CCellDevice : public IDevice {
public:
    CCellDevice(int cxColumns, int cyRows) : m_cxColumns(cxColumns), m_cyRows(cyRows) {}

    int GetDeviceCaps(int nIndex) const override;
    void SelectFont(const CFont*) override {}
    void GetTextMetrics(TEXTMETRIC* ptm) const override;
    int GetCharAdvance(int nEncoding, const BYTE* pch, int nLength) const override;
    void DrawText(int, int, int, const BYTE*, const TextUnit*, int, int) override {}
    void InvertRect(const RECT&) override {}
    int GetClipBox(RECT* prc) const override;

private:
    int m_cxColumns;
    int m_cyRows;
};
