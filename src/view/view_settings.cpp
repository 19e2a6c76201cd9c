// The Options menu: Set Font (which also picks the encoding a CJK face is
// made for), Set Tab Stop and Wrap Text. Each lays the text out again for the
// window and repaints; none of the settings outlives the view.
#include <cstring>
#include <string_view>

#include "framework/docview/app_host.h"
#include "framework/docview/common_dialogs.h"
#include "framework/text/dbcs.h"
#include "view/client_wrap.h"
#include "view/tab_stop_dlg.h"
#include "view/vellora_view.h"
#include "view/view_text.h"

const FontEncoding g_fontEncodingTable[FONT_ENCODING_COUNT] = {
    {"ZK Fangsongti", ENC_PROPRIETARY},
    {"ZK Zhongkai", ENC_PROPRIETARY},
    {"ZK Mingti", ENC_PROPRIETARY},
    {"ZK Cuyuanti", ENC_PROPRIETARY},
    {"ZK Heiti", ENC_PROPRIETARY},
    {"ZK Lishu", ENC_PROPRIETARY},
    {"ZK Temingti", ENC_PROPRIETARY},
    {"ZK Xingshu", ENC_PROPRIETARY},
    {"ZK Weibei", ENC_PROPRIETARY},
    {"ZK Cumingti", ENC_PROPRIETARY},
    {"ZK Teyuanti", ENC_PROPRIETARY},
    {"ZK Kaishu", ENC_PROPRIETARY},
    {"ZK Remappable", ENC_BIG5},
    {"ZK Big5", ENC_BIG5},
    {"ZK GB2312-80", ENC_GB},
    {"ZK Shift-JIS", ENC_SJIS},
    {"ZK KSC-5601", ENC_KSC},
    {"Fangsongti", ENC_PROPRIETARY},
    {"Zhongkai", ENC_PROPRIETARY},
    {"Mingti", ENC_PROPRIETARY},
    {"Cuyuanti", ENC_PROPRIETARY},
    {"Heiti", ENC_PROPRIETARY},
    {"Lishu", ENC_PROPRIETARY},
    {"Temingti", ENC_PROPRIETARY},
    {"Xingshu", ENC_PROPRIETARY},
    {"Weibei", ENC_PROPRIETARY},
    {"Cumingti", ENC_PROPRIETARY},
    {"Teyuanti", ENC_PROPRIETARY},
    {"Kaishu", ENC_PROPRIETARY},
    {"Remappable", ENC_BIG5},
};

namespace {
// The face name as stored, without reading past the field.
std::string_view FaceName(const LOGFONT& lf) {
    return std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
}
}  // namespace

void CVelloraView::OnOptionsFont() {
    CHOOSEFONT cf;
    std::memset(&cf, 0, sizeof(cf));
    cf.lStructSize = sizeof(cf);
    cf.hwndOwner = this;
    cf.lpLogFont = &m_logFont;
    cf.Flags = CF_SCREENFONTS | (m_bHasFont == 1 ? CF_INITTOLOGFONTSTRUCT : 0);
    cf.nFontType = SCREEN_FONTTYPE;
    if (!ChooseFont(&cf))
        return;

    if (m_bHasFont == 1) {
        m_font.DeleteObject();
        m_bHasFont = 0;
    }
    if (!m_font.CreateFontIndirect(&m_logFont))
        return;
    m_bHasFont = 1;
    TakeScreenFont();  // the zoom goes on from the new size

    // The encoding follows the face, before the layout: the soft breaks and
    // the glyphs are made for the new pairing at once.
    std::string_view face = FaceName(m_logFont);
    for (const FontEncoding& entry : g_fontEncodingTable) {
        if (face == entry.lpszFaceName) {
            GetDocument()->SetEncoding(entry.nEncoding, FALSE);
            break;
        }
    }

    WrapAllToClient(this);
    RefreshWholeText();
}

void CVelloraView::OnOptionsTabStop() {
    CTabStopDlg dlg(this);
    dlg.m_nTabStop = m_nTabStop;
    if (dlg.DoModal() != IDOK)
        return;
    m_nTabStop = dlg.m_nTabStop;
    UpdateTabWidth();

    RefreshWholeText(WrapAllToClient(this));
}

void CVelloraView::OnOptionsWrap() {
    m_bWrap = m_bWrap == 1 ? 0 : 1;
    if (WrapAllToClient(this))
        RefreshWholeText();
}

void CVelloraView::OnUpdateOptionsWrap(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bWrap == 1 ? 1 : 0); }

void CVelloraView::TakeScreenFont() {
    OnPrepareZoomFont();
    UpdateTabWidth();
    if (m_bHasFocus) {
        if (m_bCaretShown) {
            HideCaret();
            m_bCaretShown = FALSE;
        }
        // A caret of the new line height, hidden until PlaceCaret shows it.
        CreateCaret(2, GetLineHeight());
    }
}
