// Device contexts. A CDC measures on its attribute device and draws on its
// output device; fonts and the text encoding go to both. Widths are
// additive: a run is split into characters by the document encoding's
// pairing rule, and its width is the sum of the characters' advances, which
// are also the x positions the characters are drawn at.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/base/geometry.h"
#include "framework/base/types.h"
#include "framework/window/device.h"
#include "framework/window/font.h"

class CWnd;

constexpr DWORD DSTINVERT = 0x00550009;

class CDC {
public:
    CDC() = default;
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Backend side: the two devices (not owned). pAttrib nullptr: the same
    // as pOutput. The current font and encoding are applied to them.
    void SetDevices(IDevice* pOutput, IDevice* pAttrib = nullptr);
    IDevice* GetOutputDevice() const { return m_pOutput; }
    IDevice* GetAttribDevice() const { return m_pAttrib; }

    // Selects the font into both devices; returns the font selected before
    // (nullptr for the device's default font). nullptr selects the default.
    CFont* SelectObject(CFont* pFont);
    // The document encoding that decides which byte pairs are one character.
    // Returns the previous one.
    int SetEncoding(int nEncoding);
    int GetEncoding() const { return m_nEncoding; }

    // Width (sum of the characters' advances) and height (tmHeight) of the
    // bytes in the selected font, measured on the attribute device.
    CSize GetTextExtent(const char* lpszString, int nCount) const;
    CSize GetTextExtent(const BYTE* lpString, int nCount) const {
        return GetTextExtent(reinterpret_cast<const char*>(lpString), nCount);
    }
    BOOL GetTextMetrics(TEXTMETRIC* ptm) const;
    // The attribute device's bounds of the advances per byte under the
    // context's encoding (IDevice::GetByteAdvanceBounds); 0 without a device.
    void GetByteAdvanceBounds(int* pBounds) const;
    // Draws the bytes with their cell's top-left at (x, y), opaque.
    BOOL TextOut(int x, int y, const char* lpszString, int nCount);
    BOOL TextOut(int x, int y, const BYTE* lpString, int nCount) {
        return TextOut(x, y, reinterpret_cast<const char*>(lpString), nCount);
    }
    // Only DSTINVERT with no source is supported: inverts the rectangle.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop);
    int GetDeviceCaps(int nIndex) const;
    int GetClipBox(LPRECT lpRect) const;
    BOOL IsPrinting() const { return m_bPrinting; }

    // Print jobs, on the output device; > 0 on success.
    int StartDoc(const std::string& docName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

    // TRUE for printer and print preview contexts.
    BOOL m_bPrinting = FALSE;

private:
    // Splits the run into characters and measures each; returns the width.
    int Layout(const BYTE* text, int nCount) const;

    IDevice* m_pOutput = nullptr;
    IDevice* m_pAttrib = nullptr;
    CFont* m_pFont = nullptr;
    int m_nEncoding = 0;
    mutable std::vector<TextUnit> m_units;
};

// A context for the client area of a window, drawing straight into its
// pixels. For a window without a host it measures with a fixed fallback
// font (8 pixels a byte, 16 high) and draws nothing.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    std::unique_ptr<IDevice> m_device;
};

// The context of a paint: the backend has erased the invalid region (when
// asked to), clips drawing to it and counts it valid from here on.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

private:
    CWnd* m_pWnd;
    bool m_bPainting;  // the host began a paint
    std::unique_ptr<IDevice> m_device;
};
