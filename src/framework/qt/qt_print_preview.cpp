/*
 * Draws the pages of a print job into images and shows them in a window. Changing the page, the
 * page count or the window size draws nothing by itself: the first two set m_bDirty and ask for a
 * repaint, and the paint event calls UpdatePages, which renders again when m_bDirty is set or the
 * area differs from m_imagesFor. Pages exist only between a successful Start and End, and until
 * then the preview counts 0 pages. Each move goes through ShowPage, which keeps the first page
 * within the job.
 */
#include "framework/qt/qt_print_preview.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "framework/docview/print_info.h"
#include "framework/docview/view.h"
#include "framework/window/wheel.h"
#include "framework/qt/qt_translation.h"
#include "framework/i18n/translation.h"

namespace {
constexpr int PAGE_GAP = 12;  // logical pixels around and between the pages
const QColor kDesk(128, 128, 128);
}  // namespace

// The area that shows the pages: grey, the pages centred on it, each drawn
// again when the area changes size.
class CQtPrintPreview::CPagesWidget : public QWidget {
public:
    explicit CPagesWidget(CQtPrintPreview* pPreview) : QWidget(pPreview), m_pPreview(pPreview) {
        setObjectName(QStringLiteral("previewPages"));
        setMinimumSize(200, 200);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), kDesk);
        m_pPreview->UpdatePages();
        const QSize box = m_pPreview->PageBoxSize(size());
        const int n = int(m_pPreview->m_images.size());
        // The images may be fewer than m_nShown, as when the last page stands alone, and the row
        // is then centred for the ones there are. Two boxes 300 wide take 2 * 300 + 12 = 612.
        const int cxAll = n * box.width() + (n - 1) * PAGE_GAP;
        int x = (width() - cxAll) / 2;
        const int y = (height() - box.height()) / 2;
        for (const QImage& image : m_pPreview->m_images) {
            painter.fillRect(QRect(QPoint(x + 3, y + 3), box), Qt::black);  // shadow
            painter.drawImage(QPoint(x, y), image);
            x += box.width() + PAGE_GAP;
        }
    }
    void wheelEvent(QWheelEvent* e) override {
        m_nRest += e->angleDelta().y();
        // Turns smaller than a notch add up in m_nRest instead of being lost. With a WHEEL_DELTA
        // of 120, three turns of 50 give one notch and leave 30 for the next event.
        int notches = m_nRest / WHEEL_DELTA;
        m_nRest -= notches * WHEEL_DELTA;
        if (notches != 0) {
            // Signed arithmetic, because the result can fall below zero: one notch up from page 1
            // with two pages shown gives 1 - 2 = -1, which becomes page 1. ShowPage takes care of
            // the upper end.
            std::int64_t to = std::int64_t(m_pPreview->m_nFirst) - notches * m_pPreview->m_nShown;
            m_pPreview->ShowPage(UINT(std::max<std::int64_t>(to, 1)));
        }
        e->accept();
    }

private:
    CQtPrintPreview* m_pPreview;
    int m_nRest = 0;
};

// The job holds a pointer to m_dc, so m_dc must stay declared before m_job: it is then built first
// and destroyed last.
CQtPrintPreview::CQtPrintPreview(QPrinter* pPrinter, CView* pView, int nPages, QWidget* pParent)
    : QDialog(pParent), m_pPrinter(pPrinter), m_dc(pPrinter), m_job(pView, &m_dc),
      m_nShown(nPages == 2 ? 2 : 1) {
    setWindowTitle(QtTr(N_("Print Preview")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    auto add = [&](const char* name, const QString& text, auto slot) {
        QAction* a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_pPrint = add("printAction", QtTr(N_("&Print...")), [this] {
        m_bPrintChosen = true;
        accept();
    });
    m_pNext = add("nextPageAction", QtTr(N_("&Next Page")), [this] { ShowPage(m_nFirst + UINT(m_nShown)); });
    // The comparison comes before the subtraction because UINT would wrap round. From page 2 with
    // two pages shown this goes to page 1.
    m_pPrev = add("prevPageAction", QtTr(N_("Pre&v Page")),
                  [this] { ShowPage(m_nFirst > UINT(m_nShown) ? m_nFirst - UINT(m_nShown) : 1); });
    m_pTwoPage = add("twoPageAction", QString(), [this] {
        m_bPageCountChosen = true;
        SetShownPages(m_nShown == 1 ? 2 : 1);
    });
    m_pClose = add("closeAction", QtTr(N_("&Close")), [this] { reject(); });
    bar->addSeparator();
    m_pPageLabel = new QLabel(bar);
    m_pPageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pPageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pPageLabel);
    layout->addWidget(bar);
    m_pPages = new CPagesWidget(this);
    layout->addWidget(m_pPages, 1);
    resize(760, 900);
    // Has to come after the actions and the label are made, since it uses them. Next and Prev stay
    // disabled until Start has begun the job.
    UpdateActions();
}

CQtPrintPreview::~CQtPrintPreview() { End(); }

BOOL CQtPrintPreview::Start() {
    if (m_bStarted)
        return TRUE;
    if (!m_job.Begin(UINT(m_nShown)))
        return FALSE;
    // Set before UpdateActions, which reads the page count through GetPageCount and would get 0
    // otherwise.
    m_bStarted = true;
    m_nFirst = 1;
    m_bDirty = true;
    UpdateActions();
    return TRUE;
}

void CQtPrintPreview::End() {
    m_images.clear();
    // An invalid size matches no widget's size, so the next UpdatePages does not take the cleared
    // images for current ones.
    m_imagesFor = QSize();
    if (m_bStarted)
        m_job.End();
    m_bStarted = false;
}

UINT CQtPrintPreview::GetPageCount() const { return m_bStarted ? m_job.GetPageCount() : 0; }

void CQtPrintPreview::ShowPage(UINT nFirst) {
    if (!m_bStarted)
        return;
    UINT nCount = GetPageCount();
    nFirst = std::clamp<UINT>(nFirst, 1, nCount);
    if (nFirst == m_nFirst)
        return;
    m_nFirst = nFirst;
    m_bDirty = true;
    UpdateActions();
    m_pPages->update();
}

// The first page stays where it is, so pairs need not begin on an odd page: going to two pages at
// page 4 shows 4 and 5. The job's print info is kept in step with m_nShown.
void CQtPrintPreview::SetShownPages(int nPages) {
    m_nShown = nPages == 2 ? 2 : 1;
    m_job.GetInfo().m_nNumPreviewPages = UINT(m_nShown);
    m_bDirty = true;
    UpdateActions();
    m_pPages->update();
}

// Page Down and Page Up go through the toolbar's actions and so move by the same step. End makes
// the last page the first one shown, so in two-page view it appears alone. Other keys, Escape
// among them, are left to QDialog.
void CQtPrintPreview::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_PageDown: m_pNext->trigger(); return;
    case Qt::Key_PageUp: m_pPrev->trigger(); return;
    case Qt::Key_Home: ShowPage(1); return;
    case Qt::Key_End: ShowPage(GetPageCount()); return;
    default: QDialog::keyPressEvent(e); return;
    }
}

// Takes the largest scale at which m_nShown pages fit with a gap on every side, keeping the
// paper's proportions. For one page of 4800 x 6400 in an area of 824 x 824, the room is 800 x 800,
// the scales are 1/6 and 1/8, and the smaller gives a box of 600 x 800. Paper without a size gives
// 1 x 1, which avoids dividing by zero.
QSize CQtPrintPreview::PageBoxSize(const QSize& area) const {
    const QRectF paper = m_pPrinter->paperRect(QPrinter::DevicePixel);
    if (paper.width() <= 0 || paper.height() <= 0)
        return QSize(1, 1);
    const int n = m_nShown;
    const double cxRoom = std::max(1, (area.width() - (n + 1) * PAGE_GAP) / n);
    const double cyRoom = std::max(1, area.height() - 2 * PAGE_GAP);
    const double scale = std::min(cxRoom / paper.width(), cyRoom / paper.height());
    return QSize(std::max(1, int(paper.width() * scale)), std::max(1, int(paper.height() * scale)));
}

QImage CQtPrintPreview::DrawPageImage(UINT nPage, const QSize& box, qreal dpr) {
    QImage image(box * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    const QRectF paper = m_pPrinter->paperRect(QPrinter::DevicePixel);
    const QRectF printable = m_pPrinter->pageRect(QPrinter::DevicePixel);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Maps printer pixels to the box. The image's device pixel ratio already accounts for the
    // finer pixels of the screen, so it must not enter this scale.
    painter.scale(box.width() / paper.width(), box.height() / paper.height());
    // The printer's coordinates start at the printable area's corner.
    painter.translate(printable.topLeft() - paper.topLeft());
    // Set after the translation, so the clip is in the page's own coordinates and drawing cannot
    // spill into the paper's margins.
    painter.setClipRect(QRectF(0, 0, m_pPrinter->width(), m_pPrinter->height()));
    // The device holds just a pointer to this local painter, so EndPreviewPage must come before
    // the function returns.
    m_dc.GetDevice().BeginPreviewPage(&painter);
    m_job.DrawPage(nPage);
    m_dc.GetDevice().EndPreviewPage();
    ++m_nPagesDrawn;
    return image;
}

const std::vector<QImage>& CQtPrintPreview::GetPageImages() {
    UpdatePages();
    return m_images;
}

void CQtPrintPreview::UpdatePages() {
    if (m_bDirty || m_imagesFor != m_pPages->size())
        RenderShown();
}

void CQtPrintPreview::RenderShown() {
    // Only the pages in view are kept: the ones before are let go.
    m_images.clear();
    m_imagesFor = m_pPages->size();
    // Cleared even when the job has not started, so repaints do not come back here for nothing;
    // Start sets it again.
    m_bDirty = false;
    if (!m_bStarted)
        return;
    const QSize box = PageBoxSize(m_imagesFor);
    const qreal dpr = m_pPages->devicePixelRatioF();
    for (int i = 0; i < m_nShown; ++i) {
        UINT nPage = m_nFirst + UINT(i);
        if (nPage > GetPageCount())
            break;
        m_images.push_back(DrawPageImage(nPage, box, dpr));
    }
}

void CQtPrintPreview::UpdateActions() {
    const UINT nCount = GetPageCount();
    // The last page in view, held to the pages there are: from page 5 of 5 with two shown, 6
    // becomes 5, Next is disabled and the label names a single page. The inner maximum keeps it at
    // 1 while the count is 0.
    const UINT nLast = std::min<UINT>(m_nFirst + UINT(m_nShown) - 1, std::max<UINT>(nCount, 1));
    m_pNext->setEnabled(m_bStarted && nLast < nCount);
    m_pPrev->setEnabled(m_bStarted && m_nFirst > 1);
    m_pTwoPage->setText(m_nShown == 1 ? QtTr(N_("&Two Page")) : QtTr(N_("&One Page")));
    m_pPageLabel->setText(nLast > m_nFirst ? QtTr(N_("Pages %1-%2 of %3")).arg(m_nFirst).arg(nLast).arg(nCount)
                                           : QtTr(N_("Page %1 of %2")).arg(m_nFirst).arg(nCount));
}
