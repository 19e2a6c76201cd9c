#include "framework/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <cstring>

#include "framework/text/dbcs.h"
#include "framework/text/text_decoder.h"
#include "framework/window/dc.h"
#include "framework/qt/qt_view_window.h"
#include "framework/docview/view.h"

namespace {

const char* const RICH_TEXT_NAME = "Rich Text Format";
// Plain text some owners offer under this name only; Qt's text() does not
// look at it. The editor offers its copies under it too.
const char* const UTF8_TEXT_TYPE = "text/plain;charset=utf-8";

bool IsRichText(UINT nFormat) {
    std::string name;
    return AfxGetClipboardFormatName(nFormat, name) &&
           QString::fromStdString(name).compare(RICH_TEXT_NAME, Qt::CaseInsensitive) == 0;
}

QByteArray BlockBytes(HGLOBAL hMem) {
    const BYTE* p = GlobalLock(hMem);
    if (!p)
        return QByteArray();
    QByteArray bytes(reinterpret_cast<const char*>(p), qsizetype(GlobalSize(hMem)));
    GlobalUnlock(hMem);
    return bytes;
}

// The block's bytes before its NUL (all of them when there is none), in one
// copy.
QByteArray TextBytes(HGLOBAL hMem) {
    const BYTE* p = GlobalLock(hMem);
    if (!p)
        return QByteArray();
    const DWORD dwSize = GlobalSize(hMem);
    const void* nul = std::memchr(p, 0, dwSize);
    const qsizetype n = nul ? static_cast<const BYTE*>(nul) - p : qsizetype(dwSize);
    QByteArray bytes(reinterpret_cast<const char*>(p), n);
    GlobalUnlock(hMem);
    return bytes;
}

// The text/plain form of clipboard text: decoded for display from the
// encoding, straight into UTF-8, with CR LF as LF. One pass measures, one
// writes into a buffer of exactly that size, so a large copy holds no
// wider intermediate form.
QByteArray PlainUtf8(const QByteArray& text, int nEncoding) {
    CTextDecoder& decoder = GetTextDecoder(nEncoding);
    const BYTE* p = reinterpret_cast<const BYTE*>(text.constData());
    const DWORD n = DWORD(text.size());
    auto forEachCodePoint = [&](auto&& put) {
        for (DWORD i = 0; i < n;) {
            if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') {
                ++i;
                continue;
            }
            const int len = DbcsUnitLength(nEncoding, p, i, n);
            for (char32_t c : decoder.DecodeUnit(p + i, len))
                put(c);
            i += DWORD(len);
        }
    };
    qsizetype size = 0;
    forEachCodePoint([&](char32_t c) { size += qsizetype(Utf8Length(c)); });
    QByteArray utf8(size, Qt::Uninitialized);
    char* out = utf8.data();
    forEachCodePoint([&](char32_t c) { out = PutUtf8(c, out); });
    return utf8;
}

// A block of the bytes with a NUL after them (the clipboard's texts end with one).
HGLOBAL TerminatedBlock(const QByteArray& bytes) {
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()) + 1);
    BYTE* p = GlobalLock(hMem);
    if (!p) {
        GlobalFree(hMem);
        return nullptr;
    }
    std::memcpy(p, bytes.constData(), size_t(bytes.size()));
    p[bytes.size()] = 0;
    GlobalUnlock(hMem);
    return hMem;
}

// The bytes before the block's NUL (all of them when there is none).
QByteArray UpToNul(const QByteArray& bytes) {
    qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

// The text the editor offers: its bytes under the private type at once, and
// text/plain made from them (PlainUtf8) only when some program asks for it,
// so that offering a large selection (the primary selection follows every
// selection) costs one copy of the bytes, not a conversion.
class CTextMimeData : public QMimeData {
public:
    CTextMimeData(const QByteArray& text, int nEncoding) : m_nEncoding(nEncoding) {
        setData(QString::fromLatin1(QT_MIME_VELLORA_BYTES), text);
    }
    bool hasFormat(const QString& type) const override { return IsPlain(type) || QMimeData::hasFormat(type); }
    QStringList formats() const override {
        QStringList types = QMimeData::formats();
        for (const QString& plain : {QStringLiteral("text/plain"), QString::fromLatin1(UTF8_TEXT_TYPE)})
            if (!types.contains(plain))
                types.append(plain);
        return types;
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType metaType) const override {
        if (!IsPlain(type))
            return QMimeData::retrieveData(type, metaType);
        if (!m_bMade) {
            m_utf8 = PlainUtf8(QMimeData::retrieveData(QString::fromLatin1(QT_MIME_VELLORA_BYTES),
                                                        QMetaType(QMetaType::QByteArray)).toByteArray(),
                               m_nEncoding);
            m_bMade = true;
        }
        if (metaType.id() == QMetaType::QString)
            return QString::fromUtf8(m_utf8);
        return m_utf8;
    }

private:
    static bool IsPlain(const QString& type) {
        return type == QStringLiteral("text/plain") || type == QString::fromLatin1(UTF8_TEXT_TYPE);
    }

    int m_nEncoding;
    mutable bool m_bMade = false;
    mutable QByteArray m_utf8;
};

}  // namespace

CQtClipboard::~CQtClipboard() {
    QObject::disconnect(m_watch);
    FreeBlocks(m_set);
    FreeBlocks(m_fetched);
}

void CQtClipboard::FreeBlocks(std::map<UINT, HGLOBAL>& blocks) {
    for (auto& [format, hMem] : blocks)
        if (hMem)
            GlobalFree(hMem);
    blocks.clear();
}

QStringList CQtClipboard::MimeTypesOf(UINT nFormat) {
    if (nFormat == CF_TEXT)
        return {QString::fromLatin1(QT_MIME_VELLORA_BYTES), QStringLiteral("text/plain")};
    if (IsRichText(nFormat))
        return {QStringLiteral("text/rtf"), QStringLiteral("text/richtext"),
                QStringLiteral("application/rtf")};
    std::string name;
    if (!AfxGetClipboardFormatName(nFormat, name))
        return {};
    QString type = QString::fromStdString(name);
    return {type.contains(QLatin1Char('/')) ? type
                                            : QStringLiteral("application/x-vellora-") + type};
}

int CQtClipboard::OwnerEncoding() const {
    auto* pView = dynamic_cast<CView*>(m_pOwner);
    if (!pView)
        return ENC_LATIN1;
    CClientDC dc(pView);
    pView->OnPrepareDC(&dc, nullptr);
    return dc.GetEncoding();
}

BOOL CQtClipboard::Open(CWnd* pOwner) {
    if (m_bOpen && m_pOwner != pOwner)
        return FALSE;
    m_bOpen = true;
    m_pOwner = pOwner;
    return TRUE;
}

BOOL CQtClipboard::Close() {
    if (!m_bOpen)
        return FALSE;
    if (m_bChanged) {
        // The raw bytes once, the block let go at once; their UTF-8 form is
        // made when it is asked for.
        auto it = m_set.find(CF_TEXT);
        QMimeData* pData = nullptr;
        if (it == m_set.end()) {
            pData = new QMimeData;
        } else {
            QByteArray text = TextBytes(it->second);
            it->second = GlobalFree(it->second);
            pData = new CTextMimeData(text, OwnerEncoding());
        }
        for (auto& [format, hMem] : m_set) {
            if (format == CF_TEXT)
                continue;
            QByteArray bytes = BlockBytes(hMem);
            if (QStringList types = MimeTypesOf(format); !types.isEmpty()) {
                pData->setData(types.first(), IsRichText(format) ? UpToNul(bytes) : bytes);
            }
        }
        QGuiApplication::clipboard()->setMimeData(pData, m_mode);
    }
    // From here the desktop's clipboard holds the data.
    FreeBlocks(m_set);
    m_bChanged = false;
    FreeBlocks(m_fetched);
    m_bOpen = false;
    m_pOwner = nullptr;
    return TRUE;
}

BOOL CQtClipboard::Empty() {
    if (!m_bOpen)
        return FALSE;
    FreeBlocks(m_set);
    FreeBlocks(m_fetched);
    m_bChanged = true;
    return TRUE;
}

HGLOBAL CQtClipboard::SetData(UINT nFormat, HGLOBAL hMem) {
    if (!m_bOpen || nFormat == 0 || !hMem) {
        GlobalFree(hMem);
        return nullptr;
    }
    auto it = m_set.find(nFormat);
    if (it != m_set.end() && it->second != hMem)
        GlobalFree(it->second);
    m_set[nFormat] = hMem;
    m_bChanged = true;
    return hMem;
}

QByteArray CQtClipboard::ReadFormat(const QMimeData* pData, UINT nFormat) const {
    if (nFormat == CF_TEXT) {
        if (pData->hasFormat(QString::fromLatin1(QT_MIME_VELLORA_BYTES)))
            return UpToNul(pData->data(QString::fromLatin1(QT_MIME_VELLORA_BYTES)));
        QString text;
        if (pData->hasText())
            text = pData->text();
        else if (pData->hasFormat(QString::fromLatin1(UTF8_TEXT_TYPE)))
            text = QString::fromUtf8(pData->data(QString::fromLatin1(UTF8_TEXT_TYPE)));
        else
            return QByteArray();
        // Line ends stay as they come: InsertText makes CR LF a break and
        // drops a lone CR, as for any other text.
        // The owner may convert its text first (then the encoding is
        // another), or want none of it.
        const std::u32string cps = text.toStdU32String();
        auto* pWnd = m_pOwner ? dynamic_cast<CQtViewWindow*>(m_pOwner->GetHost()) : nullptr;
        if (pWnd && !pWnd->MayWrite(cps))
            return QByteArray();
        const int nEncoding = OwnerEncoding();
        std::string bytes = GetTextDecoder(nEncoding).Encode(cps);
        if (pWnd)
            pWnd->NoteUnwritable(cps, nEncoding);
        return UpToNul(QByteArray(bytes.data(), qsizetype(bytes.size())));
    }
    for (const QString& type : MimeTypesOf(nFormat))
        if (pData->hasFormat(type))
            return IsRichText(nFormat) ? UpToNul(pData->data(type)) : pData->data(type);
    return QByteArray();
}

HGLOBAL CQtClipboard::GetData(UINT nFormat) {
    if (!m_bOpen)
        return nullptr;
    // What this program set and has not yet handed over.
    if (auto it = m_set.find(nFormat); it != m_set.end())
        return it->second;
    if (m_bChanged)
        return nullptr;
    if (auto it = m_fetched.find(nFormat); it != m_fetched.end())
        return it->second;
    if (!IsFormatAvailable(nFormat))
        return nullptr;
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData(m_mode);
    if (!pData)
        return nullptr;
    HGLOBAL hMem = TerminatedBlock(ReadFormat(pData, nFormat));
    if (hMem)
        m_fetched[nFormat] = hMem;
    return hMem;
}

const QStringList& CQtClipboard::OfferedTypes() {
    QClipboard* pClipboard = QGuiApplication::clipboard();
    if (!m_watch)
        m_watch = QObject::connect(pClipboard, &QClipboard::changed, [this](QClipboard::Mode mode) {
            if (mode == m_mode)
                m_bOfferedKnown = false;
        });
    if (!m_bOfferedKnown) {
        const QMimeData* pData = pClipboard->mimeData(m_mode);
        m_offered = pData ? pData->formats() : QStringList();
        m_bOfferedKnown = bool(m_watch);
    }
    return m_offered;
}

BOOL CQtClipboard::IsFormatAvailable(UINT nFormat) {
    if (m_bOpen && m_set.count(nFormat))
        return TRUE;
    const QStringList& offered = OfferedTypes();
    if (nFormat == CF_TEXT && (offered.contains(QStringLiteral("text/plain")) ||
                               offered.contains(QString::fromLatin1(UTF8_TEXT_TYPE))))
        return TRUE;
    for (const QString& type : MimeTypesOf(nFormat))
        if (offered.contains(type))
            return TRUE;
    return FALSE;
}
