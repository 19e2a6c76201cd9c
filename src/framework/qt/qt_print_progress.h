// The progress of a print job on the Qt backend: the usual window with the
// document's name, the page being printed and Cancel. It is not modal in
// the event loop's sense: the print loop runs the pending events after each
// page, so that a click on Cancel arrives, and asks whether it came.
#pragma once
#include <QProgressDialog>
#include <memory>

#include "framework/docview/print.h"

class CQtPrintProgress : public IPrintProgress {
public:
    explicit CQtPrintProgress(QWidget* pOwner);
    ~CQtPrintProgress() override;

    void Start(const std::string& docName, UINT nFirst, UINT nLast) override;
    void SetPage(UINT nPage) override;
    BOOL IsCancelled() override;
    void Finish() override;

    // The window while the job runs (for tests), else nullptr.
    static QProgressDialog* GetActive();

private:
    QWidget* m_pOwner;
    std::unique_ptr<QProgressDialog> m_pDialog;
    QString m_strDoc;
    UINT m_nFirst = 1;
    UINT m_nLast = 1;
};
