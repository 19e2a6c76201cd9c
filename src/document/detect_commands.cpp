// Options > Document Encoding > Detect and Detect on Open. Detect guesses
// the encoding of the text (document/detect_encoding.h) and switches to it
// through the encoding command, as choosing the item would. Detect on Open
// is a setting of the settings file, on until the user turns it off (a new
// user's first Big5 mail should not show as Latin-1); File Open then picks
// the encoding before the text is laid out.
#include "document/detect_encoding.h"
#include "document/hints.h"
#include "document/vellora_doc.h"
#include "framework/base/cmd_target.h"
#include "framework/docview/app.h"
#include "res/encoding_commands.h"
#include "res/resource.h"

namespace {
constexpr const char* PROFILE_DETECT_ON_OPEN = "DetectOnOpen";
}  // namespace

BOOL CVelloraDoc::IsDetectOnOpen() {
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->GetProfile().GetProfileInt(PROFILE_SETTINGS, PROFILE_DETECT_ON_OPEN, 1) != 0;
}

void CVelloraDoc::OnEncDetect() {
    int nEncoding = -1;
    if (const BYTE* p = GlobalLock(m_hText)) {
        nEncoding = DetectEncoding(p, m_dwLength);
        GlobalUnlock(m_hText);
    }
    // Plain ASCII keeps the encoding the user writes in.
    if (nEncoding < 0 || nEncoding == m_nEncoding)
        return;
    OnCmdMsg(EncodingCommandId(nEncoding), nullptr);
    // The encoding chooses the pairs and the glyphs: the text is wrapped
    // and shown again in it.
    UpdateAllViews(nullptr, HINT_REWRAP_ALL, nullptr);
    UpdateAllViews(nullptr, HINT_REPAINT, nullptr);
}

void CVelloraDoc::OnEncDetectOnOpen() {
    if (CWinApp* pApp = AfxGetApp())
        pApp->GetProfile().WriteProfileInt(PROFILE_SETTINGS, PROFILE_DETECT_ON_OPEN, IsDetectOnOpen() ? 0 : 1);
}

void CVelloraDoc::OnUpdateEncDetectOnOpen(CCmdUI* pCmdUI) {
    pCmdUI->Enable(AfxGetApp() != nullptr);
    pCmdUI->SetCheck(IsDetectOnOpen());
}

void CVelloraDoc::DetectOnOpen(HGLOBAL hBlock, DWORD dwLength) {
    if (!IsDetectOnOpen())
        return;
    int nEncoding = -1;
    if (const BYTE* p = GlobalLock(hBlock)) {
        nEncoding = DetectEncoding(p, dwLength);
        GlobalUnlock(hBlock);
    }
    if (nEncoding >= 0)
        m_nEncoding = SHORT(nEncoding);
}

void CVelloraDoc::RegisterDetectCommands() {
    OnCommand(ID_ENC_DETECT, [this] { OnEncDetect(); });
    OnCommand(ID_ENC_DETECT_ON_OPEN, [this] { OnEncDetectOnOpen(); });
    OnUpdateCommand(ID_ENC_DETECT_ON_OPEN, [this](CCmdUI* p) { OnUpdateEncDetectOnOpen(p); });
}
