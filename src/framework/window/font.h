// Logical fonts. A CFont holds the description it was made from and the
// backend's realization of it; device contexts measure and draw with the
// font selected into them. The backend installs the factory that realizes
// fonts (and may refuse, as a system short of resources would).
#pragma once
#include <memory>

#include "framework/base/object.h"
#include "framework/base/types.h"

constexpr int LF_FACESIZE = 32;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

struct LOGFONT {
    int lfHeight;  // < 0: character height in pixels; > 0: cell height; 0: default
    int lfWidth;   // average character width; 0: the face's own
    int lfEscapement;
    int lfOrientation;
    int lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];  // NUL-terminated
};

struct TEXTMETRIC {
    int tmHeight;  // tmAscent + tmDescent
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
};

// A backend's realized font. Devices of that backend downcast it.
class IFontHandle {
public:
    virtual ~IFontHandle() = default;
};

class IFontFactory {
public:
    virtual ~IFontFactory() = default;
    // The realization of lf, or nullptr when the font cannot be made.
    virtual std::shared_ptr<IFontHandle> CreateFont(const LOGFONT& lf) = 0;
};

// The installed factory; never null (a default that makes plain handles
// answers until a backend installs its own).
IFontFactory* AfxGetFontFactory();
void AfxSetFontFactory(IFontFactory* pFactory);

class CFont : public CObject {
public:
    CFont() = default;
    ~CFont() override = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // Makes the font from *lpLogFont (replacing any font held). FALSE, and
    // no font held, when the backend cannot make it.
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    // Releases the font; FALSE when none was held. A device context that has
    // it selected keeps drawing with it until another font is selected.
    BOOL DeleteObject();
    // Copies the description into *pLogFont; 0 when no font is held.
    int GetLogFont(LOGFONT* pLogFont) const;

    // The realization, or nullptr when no font is held.
    IFontHandle* GetSafeHandle() const { return m_handle.get(); }
    const std::shared_ptr<IFontHandle>& GetHandle() const { return m_handle; }

private:
    LOGFONT m_logFont{};
    std::shared_ptr<IFontHandle> m_handle;
};
