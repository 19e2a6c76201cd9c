/*
 * Makes fonts through the installed factory, or through a plain one when none is installed. A
 * CFont holds a font exactly while m_handle is set, and m_logFont is reported only then.
 */
#include "framework/window/font.h"

#include "framework/base/context.h"

namespace {
class PlainFontFactory : public IFontFactory {
public:
    std::shared_ptr<IFontHandle> CreateFont(const LOGFONT&) override {
        return std::make_shared<IFontHandle>();
    }
};

// Holds no state: the fonts while no backend is installed.
PlainFontFactory g_plainFactory;
}  // namespace

IFontFactory* AfxGetFontFactory() {
    IFontFactory* pFactory = AfxGetContext().m_hosts.pFonts;
    return pFactory ? pFactory : &g_plainFactory;
}
void AfxSetFontFactory(IFontFactory* pFactory) { AfxGetContext().m_hosts.pFonts = pFactory; }

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
    m_handle.reset();
    if (!lpLogFont)
        return FALSE;
    LOGFONT lf = *lpLogFont;
    // Done on the copy, so the caller's structure stays as it was; a face name filling all 32
    // bytes is cut to 31 and its NUL.
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    m_handle = AfxGetFontFactory()->CreateFont(lf);
    if (!m_handle)
        return FALSE;
    m_logFont = lf;
    return TRUE;
}

BOOL CFont::DeleteObject() {
    if (!m_handle)
        return FALSE;
    m_handle.reset();
    return TRUE;
}

int CFont::GetLogFont(LOGFONT* pLogFont) const {
    if (!m_handle || !pLogFont)
        return 0;
    *pLogFont = m_logFont;
    return static_cast<int>(sizeof(LOGFONT));
}
