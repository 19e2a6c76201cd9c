// Print preview on the Qt backend: one or two pages of the job at a time,
// each laid out and drawn only when it comes into view, by the same
// OnPrepareDC and OnPrint as the printed page, measured on the printer and
// drawn scaled into the window. The pages not in view are not kept.
//
// Its toolbar: Print..., Next Page, Prev Page, Two Page / One Page, Close;
// Page Down, Page Up, Home, End and the wheel move through the pages too.
#pragma once
#include <QDialog>
#include <QImage>
#include <QPrinter>
#include <vector>

#include "framework/docview/print.h"
#include "framework/qt/qt_printer_dc.h"
#include "framework/base/types.h"

class CView;
class QAction;
class QLabel;
class QWidget;

class CQtPrintPreview : public QDialog {
    Q_OBJECT
public:
    // Measures on pPrinter; shows nPages (1 or 2) pages at a time.
    CQtPrintPreview(QPrinter* pPrinter, CView* pView, int nPages, QWidget* pParent = nullptr);
    ~CQtPrintPreview() override;

    // Prepares and begins the job (the first page(s) are drawn when shown);
    // FALSE when the view declined to prepare it.
    BOOL Start();
    // Ends the job (the view lays the text out for the screen again).
    void End();

    UINT GetPageCount() const;
    UINT GetFirstShownPage() const { return m_nFirst; }
    int GetShownPages() const { return m_nShown; }
    // Whether the user chose One Page or Two Page while the preview was up.
    bool WasPageCountChosen() const { return m_bPageCountChosen; }
    // Print... was chosen: the caller prints once the preview is closed.
    bool WasPrintChosen() const { return m_bPrintChosen; }
    // Pages laid out and drawn so far, and the images of those in view
    // (drawn now if the view or the window's size changed since).
    int GetPagesDrawn() const { return m_nPagesDrawn; }
    const std::vector<QImage>& GetPageImages();
    // Draws the pages in view when they are not drawn for the current state.
    void UpdatePages();

    // Shows nFirst (and the next) from nFirst, clamped to the pages there are.
    void ShowPage(UINT nFirst);
    void SetShownPages(int nPages);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    class CPagesWidget;
    friend class CPagesWidget;

    // The page box of one page in a widget of the given size, in logical
    // pixels, and the page's image drawn for it.
    QSize PageBoxSize(const QSize& area) const;
    QImage DrawPageImage(UINT nPage, const QSize& box, qreal dpr);
    void RenderShown();
    void UpdateActions();

    QPrinter* m_pPrinter;
    CQtPrinterDC m_dc;
    CPrintPreviewJob m_job;
    UINT m_nFirst = 1;
    int m_nShown = 1;
    bool m_bStarted = false;
    bool m_bPageCountChosen = false;
    bool m_bPrintChosen = false;
    bool m_bDirty = true;  // the pages in view changed since they were drawn
    int m_nPagesDrawn = 0;
    std::vector<QImage> m_images;  // the pages in view, from m_nFirst
    QSize m_imagesFor;             // the area they were drawn for

    CPagesWidget* m_pPages = nullptr;
    QAction* m_pPrint = nullptr;
    QAction* m_pNext = nullptr;
    QAction* m_pPrev = nullptr;
    QAction* m_pTwoPage = nullptr;
    QAction* m_pClose = nullptr;
    QLabel* m_pPageLabel = nullptr;
};
