// Every language's texts in the real window and dialogs, laid out on the
// offscreen screen: no text is wider than the control that shows it, by the
// metrics of the font the control draws with. English is a row too: the
// layout the translations must fit is the English one.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <cstdlib>
#include <string>

#include "framework/base/afx_ids.h"
#include "framework/docview/app.h"
#include "framework/docview/dialog.h"
#include "framework/i18n/message_catalogue.h"
#include "framework/qt/qt_main_window.h"
#include "framework/qt/qt_template_dialog.h"
#include "framework/i18n/translation.h"
#include "qt_app_fixture.h"
#include "res/dialogs.h"
#include "res/menu.h"
#include "res/resource.h"
#include "res/strings.h"

namespace {

// A label's or button's text as drawn: "&" marks the access key, "&&" is "&".
QString Drawn(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// What a control needs across for its text, from its font's metrics.
int NeededWidth(QWidget* w) {
    QStyle* style = w->style();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->pixmap().isNull() ? label->fontMetrics().horizontalAdvance(Drawn(label->text())) : 0;
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) +
               box->fontMetrics().horizontalAdvance(Drawn(box->text()));
    if (auto* button = qobject_cast<QPushButton*>(w))
        return 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
               button->fontMetrics().horizontalAdvance(Drawn(button->text()));
    return 0;
}

class TranslatedLayout : public QtAppTest, public testing::WithParamInterface<const char*> {
protected:
    TranslatedLayout() {
        std::string lang = GetParam();
        if (!lang.empty()) {
            const char* build = std::getenv("VELLORA_BUILD_DIR");
            std::string path = std::string(build ? build : "build") + "/src/share/locale/" + lang +
                               "/LC_MESSAGES/vellora.mo";
            m_bLoaded = m_catalogue.Load(path);
            AfxSetCatalogue(&m_catalogue, lang.c_str());
        }
    }
    ~TranslatedLayout() override { AfxSetCatalogue(nullptr, nullptr); }

    void SetUp() override {
        if (*GetParam()) {
            ASSERT_TRUE(m_bLoaded) << "no catalogue for " << GetParam();
        }
    }

    CMessageCatalogue m_catalogue;
    bool m_bLoaded = false;
};

TEST_P(TranslatedLayout, EveryDialogTextFitsItsControl) {
    for (const DIALOGTEMPLATE& t : GetDialogTemplates()) {
        CDialog dlg(t.nID);
        CQtTemplateDialog w(t, &dlg, nullptr);
        SCOPED_TRACE("dialog " + std::to_string(t.nID) + " " + w.windowTitle().toStdString());
        int nControls = 0;
        for (QObject* o : w.children()) {
            auto* c = qobject_cast<QWidget*>(o);
            if (!c)
                continue;
            ++nControls;
            QString text = c->property("text").toString();
            EXPECT_LE(NeededWidth(c), c->width())
                << "\"" << text.toStdString() << "\" is wider than its control";
        }
        EXPECT_GT(nControls, 0);
        // And the texts are the language's.
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(AfxTr(t.pszCaption)));
        for (const DLGCONTROL& c : t.controls) {
            if (c.pszText && c.nID > 0 && w.Control(c.nID)) {
                EXPECT_EQ(w.Control(c.nID)->property("text").toString(), QString::fromUtf8(AfxTr(c.pszText)));
            }
        }
        // The caption in the title bar's font, within the dialog's width.
        EXPECT_LE(QFontMetrics(QApplication::font()).horizontalAdvance(w.windowTitle()), w.width())
            << "the caption is wider than the dialog";
    }
}

TEST_P(TranslatedLayout, TheMainWindowsMenuBarAndStatusPanesHoldTheirTexts) {
    Start();
    QMenuBar* bar = Window()->menuBar();
    // The menus show the language's texts, the item of each command its own.
    ASSERT_EQ(size_t(bar->actions().size()), GetMainMenu().size());
    for (size_t i = 0; i < GetMainMenu().size(); ++i)
        EXPECT_EQ(bar->actions()[qsizetype(i)]->text(), QString::fromUtf8(AfxTr(GetMainMenu()[i].pszText)));
    EXPECT_EQ(Window()->FindMenuAction(ID_EDIT_COPY)->text(), QString::fromUtf8(AfxTr("&Copy\tCtrl+C")));
    if (*GetParam()) {
        EXPECT_NE(Window()->FindMenuAction(ID_EDIT_COPY)->text(), QStringLiteral("&Copy\tCtrl+C"));
    }
    // The menus in one row of the window as it opens.
    EXPECT_LE(bar->sizeHint().width(), Window()->width()) << "the menu bar needs a second row";
    for (QAction* a : bar->actions())
        EXPECT_TRUE(bar->actionGeometry(a).isValid() && bar->rect().contains(bar->actionGeometry(a)))
            << a->text().toStdString() << " is outside the menu bar";

    // Each indicator pane holds its text; the encoding pane each encoding's name.
    QStatusBar* status = Window()->statusBar();
    ASSERT_NE(status, nullptr);
    QLabel* encoding = Window()->FindPane(AFX_IDW_STATUS_BAR, 5);
    ASSERT_NE(encoding, nullptr);
    for (int i = 1; i <= 4; ++i) {
        QLabel* pane = Window()->FindPane(AFX_IDW_STATUS_BAR, i);
        ASSERT_NE(pane, nullptr);
        std::string text = AfxLoadString(pane->objectName().mid(4).toUInt());
        EXPECT_LE(pane->fontMetrics().horizontalAdvance(QString::fromStdString(text)), pane->contentsRect().width())
            << text;
    }
    for (UINT n = 0; n < 6; ++n) {
        QString name = QString::fromStdString(AfxLoadString(IDS_ENCODING_NAME + n));
        EXPECT_LE(encoding->fontMetrics().horizontalAdvance(name), encoding->contentsRect().width())
            << name.toStdString() << " is wider than the encoding pane";
    }
    // Every status prompt (the strings of the command ids, below the
    // framework's message texts) in the message pane of the window as it opens.
    QLabel* message = Window()->FindPane(AFX_IDW_STATUS_BAR, 0);
    ASSERT_NE(message, nullptr);
    for (const STRINGENTRY& s : GetStringTable()) {
        if (s.nID < 0x8000 || s.nID >= AFX_IDS_OPENFILE)
            continue;
        std::string prompt = AfxLoadString(s.nID);
        EXPECT_LE(message->fontMetrics().horizontalAdvance(QString::fromStdString(prompt)),
                  message->contentsRect().width())
            << "\"" << prompt << "\" is wider than the message pane";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedLayout, testing::Values("", "zh_TW", "zh_CN", "ja", "ko"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return *info.param ? std::string(info.param) : std::string("English");
                         });

}  // namespace
