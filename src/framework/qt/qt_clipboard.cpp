#include "framework/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <cstring>

#include "framework/dc.h"
#include "framework/text_decoder.h"
#include "framework/qt/qt_view_window.h"
#include "framework/view.h"

namespace {

const char* const RICH_TEXT_NAME = "Rich Text Format";
// Plain text some owners offer under this name only; Qt's text() does not
// look at it.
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
// text/plain decoded from them only when some program asks for it, so that
// offering a large selection (the primary selection follows every
// selection) costs a copy, not a conversion.
class CTextMimeData : public QMimeData {
public:
    CTextMimeData(const QByteArray& bytes, int nEncoding) : m_text(UpToNul(bytes)), m_nEncoding(nEncoding) {
        setData(QString::fromLatin1(QT_MIME_VELLORA_BYTES), bytes);
    }
    bool hasFormat(const QString& type) const override { return IsPlain(type) || QMimeData::hasFormat(type); }
    QStringList formats() const override {
        QStringList types = QMimeData::formats();
        if (!types.contains(QStringLiteral("text/plain")))
            types.append(QStringLiteral("text/plain"));
        return types;
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType metaType) const override {
        if (!IsPlain(type))
            return QMimeData::retrieveData(type, metaType);
        if (!m_bDecoded) {
            std::u32string cps = GetTextDecoder(m_nEncoding).Decode(
                reinterpret_cast<const BYTE*>(m_text.constData()), DWORD(m_text.size()));
            m_plain = QString::fromStdU32String(cps);
            m_plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            m_bDecoded = true;
        }
        if (metaType.id() == QMetaType::QByteArray)
            return m_plain.toUtf8();
        return m_plain;
    }

private:
    static bool IsPlain(const QString& type) { return type == QStringLiteral("text/plain"); }

    QByteArray m_text;
    int m_nEncoding;
    mutable bool m_bDecoded = false;
    mutable QString m_plain;
};

}  // namespace

CQtClipboard::~CQtClipboard() {
    FreeBlocks(m_set);
    FreeBlocks(m_fetched);
}

void CQtClipboard::FreeBlocks(std::map<UINT, HGLOBAL>& blocks) {
    for (auto& [format, hMem] : blocks)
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
        auto it = m_set.find(CF_TEXT);
        QMimeData* pData = it == m_set.end() ? new QMimeData
                                             : new CTextMimeData(BlockBytes(it->second), OwnerEncoding());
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
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const int nEncoding = OwnerEncoding();
        const std::u32string cps = text.toStdU32String();
        std::string bytes = GetTextDecoder(nEncoding).Encode(cps);
        if (auto* pWnd = m_pOwner ? dynamic_cast<CQtViewWindow*>(m_pOwner->GetHost()) : nullptr)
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

BOOL CQtClipboard::IsFormatAvailable(UINT nFormat) {
    if (m_bOpen && m_set.count(nFormat))
        return TRUE;
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData(m_mode);
    if (!pData)
        return FALSE;
    if (nFormat == CF_TEXT && (pData->hasText() || pData->hasFormat(QString::fromLatin1(UTF8_TEXT_TYPE))))
        return TRUE;
    for (const QString& type : MimeTypesOf(nFormat))
        if (pData->hasFormat(type))
            return TRUE;
    return FALSE;
}
