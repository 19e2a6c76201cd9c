// The desktop clipboard through QClipboard. At the boundary it speaks the
// desktop's formats: a CF_TEXT block goes out as UTF-8 text/plain, decoded
// from the document encoding, and as its raw bytes under a private type, so
// that copy and paste inside Vellora keeps every byte; coming in, CF_TEXT is
// the private type when there is one, else text/plain encoded into the
// document encoding (also from owners that offer only
// text/plain;charset=utf-8). The registered "Rich Text Format" is text/rtf (also
// read from text/richtext and application/rtf). The document encoding is
// the one the window that opens the clipboard prepares its contexts with.
#pragma once
#include <QByteArray>
#include <QClipboard>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <map>

#include "framework/window/clipboard.h"

class QMimeData;

// The private type of the raw CF_TEXT bytes.
inline constexpr const char* QT_MIME_VELLORA_BYTES = "application/x-vellora-bytes";

class CQtClipboard : public IClipboard {
public:
    // QClipboard::Selection: the X primary selection.
    explicit CQtClipboard(QClipboard::Mode mode = QClipboard::Clipboard) : m_mode(mode) {}
    ~CQtClipboard() override;
    CQtClipboard(const CQtClipboard&) = delete;
    CQtClipboard& operator=(const CQtClipboard&) = delete;

    BOOL Open(CWnd* pOwner) override;
    // Puts what was set while open on the desktop's clipboard.
    BOOL Close() override;
    BOOL Empty() override;
    HGLOBAL SetData(UINT nFormat, HGLOBAL hMem) override;
    HGLOBAL GetData(UINT nFormat) override;
    BOOL IsFormatAvailable(UINT nFormat) override;

    bool IsOpen() const { return m_bOpen; }

    // The MIME types a format is offered under, most preferred first.
    static QStringList MimeTypesOf(UINT nFormat);

private:
    int OwnerEncoding() const;
    // The types the desktop's clipboard offers now. On X every question
    // about the clipboard's content is a round trip to the server, and the
    // update handlers ask at every idle turn, so the list is asked for once
    // after each change the clipboard reports.
    const QStringList& OfferedTypes();
    QByteArray ReadFormat(const QMimeData* pData, UINT nFormat) const;
    void FreeBlocks(std::map<UINT, HGLOBAL>& blocks);

    QClipboard::Mode m_mode;
    bool m_bOpen = false;
    bool m_bChanged = false;  // emptied or given data while open
    CWnd* m_pOwner = nullptr;
    std::map<UINT, HGLOBAL> m_set;      // blocks set while open
    std::map<UINT, HGLOBAL> m_fetched;  // blocks made for GetData, freed at Close
    QStringList m_offered;              // OfferedTypes, while m_bOfferedKnown
    bool m_bOfferedKnown = false;
    QMetaObject::Connection m_watch;  // forgets m_offered when the clipboard changes
};
