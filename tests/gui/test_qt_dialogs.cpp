// The backend's dialogs: template dialogs laid out in dialog units with their
// data exchange and validation prompts, message boxes, the file prompt with
// its one filter, and the font dialog's LOGFONT.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "app/about_dlg.h"
#include "framework/docview/app_host.h"
#include "framework/docview/common_dialogs.h"
#include "framework/qt/qt_modal.h"
#include "framework/qt/qt_template_dialog.h"
#include "gui_support.h"
#include "res/dialogs.h"
#include "res/resource.h"
#include "view/uuencode_name_dlg.h"
#include "view/tab_stop_dlg.h"

namespace {

using QtDialogs = QtBackendTest;

// The control is looked up by its template ID and then cast, so a dialog of another class or a
// control that is not a line edit gives nullptr. Most scripts below use the result unchecked, so
// the ID must belong to an edit field of the dialog they drive.
QLineEdit* Edit(QDialog* d, int nID) {
    auto* dialog = qobject_cast<CQtTemplateDialog*>(d);
    return dialog ? qobject_cast<QLineEdit*>(dialog->Control(nID)) : nullptr;
}

// Same lookup as Edit, for push buttons. The scripts click the result at once, which runs the
// dialog's own handler before click() returns.
QPushButton* Button(QDialog* d, int nID) {
    auto* dialog = qobject_cast<CQtTemplateDialog*>(d);
    return dialog ? qobject_cast<QPushButton*>(dialog->Control(nID)) : nullptr;
}

// What a message box showed, copied out while it was open because the box is gone by the time the
// test checks it. The defaults stand for a box that never came: the name length test reads an
// empty text as "no prompt".
struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int nButtons = 0;
};

// A message box that records itself and is answered with the button.
void AnswerBox(SeenBox& seen, QMessageBox::StandardButton answer) {
    // The script runs later, when the box opens. So the answer is captured by value, while seen is
    // captured by reference and must outlive the modal call that brings up the box.
    QtDialogScript::Push([&seen, answer](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.nButtons = int(box->buttons().size());
        // The click ends the box, so it comes after everything has been recorded. The answer has
        // to be one of the box's standard buttons, as button() gives nullptr for one it does not
        // have.
        box->button(answer)->click();
    });
}

// One script drives the whole dialog: a value out of range, the prompt it raises, then a good
// value. The results land in locals captured by reference and are checked after DoModal returns.
TEST_F(QtDialogs, TheTabStopDialogValidatesItsRangeAndKeepsTheDialogOpenOnAWrongValue) {
    CTabStopDlg dlg;
    dlg.m_nTabStop = 8;
    SeenBox prompt;
    QString shown, afterPrompt;
    bool editHadFocus = false;
    QtDialogScript::Push([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Tab Stop"));
        QLineEdit* edit = Edit(d, IDC_TABSTOP);
        ASSERT_NE(edit, nullptr);
        shown = edit->text();
        edit->setText(QStringLiteral("500"));
        // Queued before OK is clicked, because the click opens the prompt and does not return
        // until the prompt has been answered. Without a waiting answer the nested box would have
        // nothing to close it.
        AnswerBox(prompt, QMessageBox::Ok);
        Button(d, IDOK)->click();  // refused: the prompt, and the dialog stays
        EXPECT_TRUE(d->isVisible());
        // After a refusal the field has the focus and its whole text is selected, so the next key
        // typed replaces the wrong value.
        editHadFocus = d->focusWidget() == edit && edit->selectedText() == edit->text();
        afterPrompt = edit->text();
        // The blanks are deliberate: the number is accepted with spaces around it, and 12 is what
        // arrives in the member.
        edit->setText(QStringLiteral(" 12 "));
        QTest::keyClick(edit, Qt::Key_Return);  // Enter presses the default button
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, QStringLiteral("8"));
    EXPECT_EQ(prompt.text, QStringLiteral("Please enter an integer between 1 and 100."));
    EXPECT_EQ(prompt.title, QStringLiteral("Vellora Windows Application"));
    EXPECT_EQ(prompt.icon, QMessageBox::Warning);
    EXPECT_TRUE(editHadFocus);
    EXPECT_EQ(afterPrompt, QStringLiteral("500"));
    EXPECT_EQ(dlg.m_nTabStop, 12);
}

// Runs the same edit through three ways out of the dialog. Each pass has a dialog object of its
// own, so a value written by one way cannot hide behind another.
TEST_F(QtDialogs, CancelEscapeAndTheCloseBoxLeaveTheMembersAlone) {
    struct Way {
        const char* name;
        std::function<void(QDialog*)> close;
    } ways[] = {
        {"Cancel", [](QDialog* d) { Button(d, IDCANCEL)->click(); }},
        {"Escape", [](QDialog* d) { QTest::keyClick(Edit(d, IDC_TABSTOP), Qt::Key_Escape); }},
        {"close box", [](QDialog* d) { d->close(); }},
    };
    for (const Way& way : ways) {
        CTabStopDlg dlg;
        dlg.m_nTabStop = 4;
        QtDialogScript::Push([&](QDialog* d) {
            // 50 lies inside the accepted range of 1 to 100, so a data exchange would succeed and
            // store it. Finding 4 afterwards therefore shows that no exchange took place, not that
            // the value was refused.
            Edit(d, IDC_TABSTOP)->setText(QStringLiteral("50"));
            way.close(d);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << way.name;
        EXPECT_EQ(dlg.m_nTabStop, 4) << way.name;
    }
}

// The name is the document's bytes: shown decoded, taken back as typed text
// is written (Big5's table: 報告 is B3F8 A769; 한 has no form there), and
// limited to 255 characters of the encoding, a pair counting one.
TEST_F(QtDialogs, TheUuencodeNameDialogTakesTheNameInTheDocumentEncoding) {
    // The dialog is refused twice and accepted once within a single DoModal: too long, then a
    // character outside the encoding, then a good name. The two prompts are recorded separately so
    // that each text can be checked.
    CUuencodeNameDlg dlg;
    dlg.m_nNameEncoding = ENC_BIG5;
    dlg.m_strFilename = "\xB3\xF8\xA7\x69.txt";
    SeenBox prompt, lacking;
    QString shown;
    QtDialogScript::Push([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("UUENCODE Filename"));
        shown = Edit(d, IDC_FILENAME)->text();
        // 300 single-byte characters are well over the limit; the exact boundary is tested with
        // double-byte ones further down.
        Edit(d, IDC_FILENAME)->setText(QString(300, QLatin1Char('x')));
        AnswerBox(prompt, QMessageBox::Ok);
        Button(d, IDOK)->click();
        // A character Big5 cannot write is refused, never written as '?'.
        Edit(d, IDC_FILENAME)->setText(QString::fromUtf8("報告한.txt"));
        AnswerBox(lacking, QMessageBox::Ok);
        Button(d, IDOK)->click();
        Edit(d, IDC_FILENAME)->setText(QString::fromUtf8("報告2.txt"));
        Button(d, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, QString::fromUtf8("報告.txt"));
    EXPECT_EQ(prompt.text, QStringLiteral("Please enter no more than 255 characters."));
    EXPECT_EQ(lacking.text, QString::fromUtf8("한 cannot be written in Big5"));
    // The literal is split after \x69 because a hex escape takes in as many hex digits as follow:
    // joined, \x692 would be read as one escape. The name loaded at the start needs no split, as a
    // dot is not a hex digit.
    EXPECT_EQ(dlg.m_strFilename, "\xB3\xF8\xA7\x69" "2.txt");

    // Both sides of the limit, in a double-byte encoding: 255 characters make 510 bytes and pass,
    // 256 make 512 bytes and are refused. A limit counted in bytes would refuse both.
    const struct {
        int count;
        bool accepted;
    } lengths[] = {{255, true}, {256, false}};
    for (const auto& l : lengths) {
        CUuencodeNameDlg sjis;
        sjis.m_nNameEncoding = ENC_SJIS;
        SeenBox refused;
        QtDialogScript::Push([&](QDialog* d) {
            Edit(d, IDC_FILENAME)->setText(QString(l.count, QChar(0x65E5)));
            // An answer is queued only where a prompt is due. In the accepted case no box would
            // open to take it.
            if (!l.accepted)
                AnswerBox(refused, QMessageBox::Ok);
            Button(d, IDOK)->click();
            // A refused dialog stays open, so the script has to cancel it for DoModal to return.
            if (!l.accepted)
                Button(d, IDCANCEL)->click();
        });
        sjis.DoModal();
        std::string expected;
        for (int i = 0; i < l.count; ++i)
            expected += "\x93\xFA";
        // The refused case ends in Cancel, so the member keeps the empty string it started with
        // and not a name cut to 255 characters.
        EXPECT_EQ(sjis.m_strFilename, l.accepted ? expected : std::string()) << l.count;
        EXPECT_EQ(refused.text.isEmpty(), l.accepted) << l.count;
    }
}

// The About box in dialog units of its font: 218 units wide, the OK button
// at 176,6 and 32 x 14 units, the icon and the version text.
TEST_F(QtDialogs, TheAboutBoxIsLaidOutFromItsTemplate) {
    const DIALOGTEMPLATE* t = GetDialogTemplate(IDD_ABOUTBOX);
    ASSERT_NE(t, nullptr);
    CAboutDlg dlg;
    QRect ok, icon, dialogRect;
    QString text, title;
    int bx = 0, by = 0;
    QtDialogScript::Push([&](QDialog* d) {
        auto* dialog = qobject_cast<CQtTemplateDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        // The base units depend on the dialog's font, so they are read from the live dialog and
        // the expected pixels worked out from them instead of being fixed numbers.
        bx = dialog->BaseUnitX();
        by = dialog->BaseUnitY();
        title = d->windowTitle();
        dialogRect = QRect(QPoint(), d->size());
        ok = dialog->Control(IDOK)->geometry();
        // The template's two labels are told apart by content: the one with a pixmap is the icon,
        // the other holds the version text.
        for (QLabel* label : d->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                icon = label->geometry();
            else
                text = label->text();
        }
        EXPECT_TRUE(Button(d, IDOK)->isDefault());
        // The key goes to the dialog and not to the button, so the IDOK result shows that Return
        // reaches the default button.
        QTest::keyClick(d, Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(title, QStringLiteral("About CJK Vellora"));
    EXPECT_EQ(text, QStringLiteral("CJK Vellora Version 1.0"));
    // Guards the checks below. Had the script not filled in the values, bx would be 0 and the
    // empty rectangles would match the expected zero sizes.
    ASSERT_GT(bx, 0);
    EXPECT_EQ(dialogRect.width(), 218 * bx / 4);
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base
    // height. With base units of 8 and 16, the button is at 352,12 and measures 64 x 28.
    // Multiplying before dividing matters: for a base width of 7, 218 * 7 / 4 is 381, while 7 / 4
    // first would give 218.
    EXPECT_EQ(ok, QRect(176 * bx / 4, 6 * by / 8, 32 * bx / 4, 14 * by / 8));
    EXPECT_EQ(icon.topLeft(), QPoint(10 * bx / 4, 10 * by / 8));
    EXPECT_FALSE(icon.isEmpty());
}

TEST_F(QtDialogs, MessageBoxesCarryTheCaptionTheButtonsAndTheIcon) {
    // One row per box: the type flags, the button to press, and the result, icon and button count
    // expected. The Yes/No/Cancel type appears twice so that No and Cancel are seen to give
    // different results.
    struct Case {
        UINT type;
        QMessageBox::StandardButton press;
        int nResult;
        QMessageBox::Icon icon;
        int nButtons;
    } cases[] = {
        {MB_OK | MB_ICONEXCLAMATION, QMessageBox::Ok, IDOK, QMessageBox::Warning, 1},
        {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::No, IDNO, QMessageBox::Question, 3},
        {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::Cancel, IDCANCEL, QMessageBox::Question, 3},
        {MB_OKCANCEL | MB_ICONHAND, QMessageBox::Cancel, IDCANCEL, QMessageBox::Critical, 2},
        {MB_YESNO | MB_ICONASTERISK, QMessageBox::Yes, IDYES, QMessageBox::Information, 2},
    };
    for (const Case& c : cases) {
        SeenBox seen;
        AnswerBox(seen, c.press);
        EXPECT_EQ(AfxMessageBox("Save Changes to a.txt?", c.type), c.nResult);
        EXPECT_EQ(seen.title, QStringLiteral("Vellora Windows Application"));
        EXPECT_EQ(seen.text, QStringLiteral("Save Changes to a.txt?"));
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.nButtons, c.nButtons);
    }
    // Closed with Escape: Cancel where there is one.
    QtDialogScript::Push([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_EQ(AfxMessageBox("x", MB_YESNOCANCEL), IDCANCEL);
}

// A short text under the long caption: the box is wide enough for the whole
// caption, and it opens centred on its owner.
TEST_F(QtDialogs, MessageBoxesKeepTheirWholeCaptionAndCentreOnTheirOwner) {
    QWidget owner;
    owner.setGeometry(40, 30, 600, 420);
    owner.show();
    // Message boxes take this window as their owner until it is replaced. It is a local of the
    // test, so the pointer is set back to nullptr below before the window is destroyed.
    SetQtDialogOwner(&owner);
    int cxBox = 0;
    QPoint centre;
    QtDialogScript::Push([&](QDialog* d) {
        cxBox = d->width();
        // The frame's geometry is used on both sides of the comparison, so the title bars and
        // borders count in the centres too.
        centre = d->frameGeometry().center();
        QMetaObject::invokeMethod(d, "accept");
    });
    AfxMessageBox("x");
    SetQtDialogOwner(nullptr);
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The title bar holds an icon and three buttons besides the caption:
    // about 100 pixels in openbox's and most themes.
    EXPECT_GE(cxBox, QFontMetrics(bold).horizontalAdvance(QStringLiteral("Vellora Windows Application")) + 100);
    // The Manhattan length adds the horizontal and vertical distances: 2 pixels off each way
    // passes, 3 and 2 does not. The slack takes up rounding when sizes are halved.
    EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 4)
        << centre.x() << "," << centre.y();
}

// Unlike AfxMessageBox, which gives a button ID, this call gives a position in the caller's list.
// Each position is pressed once.
TEST_F(QtDialogs, MessageBoxesWithButtonsOfTheirOwnGiveTheIndexPressed) {
    const std::vector<std::string> buttons = {"&Recover", "&Discard", "&Later"};
    for (int nPress = 0; nPress < 3; ++nPress) {
        QStringList texts;
        bool bDefaultFirst = false;
        QtDialogScript::Push([&](QDialog* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Vellora Windows Application"));
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            QList<QPushButton*> pushed;
            for (QAbstractButton* b : box->buttons())
                if (auto* p = qobject_cast<QPushButton*>(b))
                    pushed << p;
            // Sorted by position on screen, because buttons() does not promise the order in which
            // they are laid out. The index pressed is thus counted from the left, and must match
            // the index in the list passed in.
            std::sort(pushed.begin(), pushed.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
            for (QPushButton* p : pushed)
                texts << p->text();
            bDefaultFirst = box->defaultButton() == pushed.value(0);
            pushed.value(nPress)->click();
        });
        EXPECT_EQ(AfxMessageBoxButtons("Recover the unsaved text?", MB_ICONQUESTION, buttons), nPress);
        EXPECT_EQ(texts, (QStringList{QStringLiteral("&Recover"), QStringLiteral("&Discard"), QStringLiteral("&Later")}));
        EXPECT_TRUE(bDefaultFirst);
    }
    // Return takes the default, Escape the last.
    QtDialogScript::Push([](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); });
    EXPECT_EQ(AfxMessageBoxButtons("x", MB_ICONQUESTION, buttons), 0);
    QtDialogScript::Push([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_EQ(AfxMessageBoxButtons("x", MB_ICONQUESTION, buttons), 2);
}

TEST_F(QtDialogs, TheFilePromptShowsAllFilesEvenWithoutADotAndGivesTheFullPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The files have to be there because the prompt is opened with OFN_FILEMUSTEXIST. Each is
    // created empty and closed again when f goes out of scope.
    for (const char* name : {"README", "notes.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList filters;
    QString title;
    QtDialogScript::Push([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        title = fd->windowTitle();
        // This is the object name inside Qt's own file dialog widget, so the lookup depends on Qt
        // drawing the dialog and not the desktop's native one.
        auto* combo = fd->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->count(); ++i)
            filters << combo->itemText(i);
        // The directory is set first, so that the bare name selected next is looked up in it.
        fd->setDirectory(dir.path());
        fd->selectFile(QStringLiteral("README"));
        // accept() is protected in QFileDialog, but as a slot it can still be invoked by name.
        QMetaObject::invokeMethod(fd, "accept");
    });
    std::string name;
    ASSERT_TRUE(DoPromptFileName(name, "File Open", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE));
    EXPECT_EQ(title, QStringLiteral("File Open"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("All Files (*.*)")});
    EXPECT_EQ(name, QDir(dir.path()).absoluteFilePath(QStringLiteral("README")).toStdString());

    // Cancel leaves the name as it was.
    std::string kept = "start.txt";
    QtDialogScript::Push([](QDialog* d) { d->reject(); });
    EXPECT_FALSE(DoPromptFileName(kept, "File Save As", OFN_OVERWRITEPROMPT, FALSE));
    EXPECT_EQ(kept, "start.txt");
}

TEST_F(QtDialogs, TheFilePromptsChoiceIsAComboUnderTheNameAndGivesThePick) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The label, the entries and the index to start on. The same object brings back the pick, so
    // it is reused for the cancelled prompt below with index 2 already in it.
    CFilePromptChoice choice{"&Encoding:", {"As it is (Big5)", "UTF-8", "ISO-2022-JP"}, 0};
    QStringList items;
    QString label;
    int nShown = -1;
    QtDialogScript::Push([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        auto* combo = fd->findChild<QComboBox*>(QStringLiteral("filePromptChoice"));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        // Read before the script changes the selection, so it shows the index the caller passed
        // in.
        nShown = combo->currentIndex();
        // The label is found through its buddy link, which also makes the & letter in it move the
        // focus to the combo.
        for (QLabel* l : fd->findChildren<QLabel*>())
            if (l->buddy() == combo)
                label = l->text();
        combo->setCurrentIndex(2);
        fd->setDirectory(dir.path());
        fd->selectFile(QStringLiteral("mail.txt"));
        QMetaObject::invokeMethod(fd, "accept");
    });
    std::string name;
    ASSERT_TRUE(DoPromptFileName(name, "File Save As", OFN_OVERWRITEPROMPT, FALSE, &choice));
    EXPECT_EQ(items, (QStringList{QStringLiteral("As it is (Big5)"), QStringLiteral("UTF-8"),
                                  QStringLiteral("ISO-2022-JP")}));
    EXPECT_EQ(label, QStringLiteral("&Encoding:"));
    EXPECT_EQ(nShown, 0);
    EXPECT_EQ(choice.nChosen, 2);
    EXPECT_EQ(name, QDir(dir.path()).absoluteFilePath(QStringLiteral("mail.txt")).toStdString());

    // Cancel keeps the choice as it was; a prompt without one shows none.
    QtDialogScript::Push([](QDialog* d) {
        auto* combo = d->findChild<QComboBox*>(QStringLiteral("filePromptChoice"));
        // Entry 1 differs from the stored 2, so a cancelled prompt that still wrote its pick back
        // would be noticed.
        if (combo)
            combo->setCurrentIndex(1);
        d->reject();
    });
    EXPECT_FALSE(DoPromptFileName(name, "File Save As", OFN_OVERWRITEPROMPT, FALSE, &choice));
    EXPECT_EQ(choice.nChosen, 2);
    // Starts as true so that the final check fails if the script never runs.
    bool bCombo = true;
    QtDialogScript::Push([&](QDialog* d) {
        bCombo = d->findChild<QComboBox*>(QStringLiteral("filePromptChoice")) != nullptr;
        d->reject();
    });
    EXPECT_FALSE(DoPromptFileName(name, "File Save As", OFN_OVERWRITEPROMPT, FALSE));
    EXPECT_FALSE(bCombo);
}

TEST_F(QtDialogs, TheFontDialogOpensOnTheCurrentFontAndGivesTheChoiceAsALogFont) {
    // The LOGFONT is both input and output: cf points at it, CF_INITTOLOGFONTSTRUCT makes the
    // dialog open on it, and an accepted choice overwrites it.
    LOGFONT lf{};
    // A negative height is the character height in pixels. At 96 dots per inch, 16 pixels are 16 *
    // 72 / 96 = 12 points, the size expected of the opened dialog.
    lf.lfHeight = -16;
    lf.lfWeight = FW_NORMAL;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "DejaVu Sans Mono");
    CHOOSEFONT cf{};
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    cf.nFontType = SCREEN_FONTTYPE;
    QFont opened;
    QtDialogScript::Push([&](QDialog* d) {
        auto* fd = qobject_cast<QFontDialog*>(d);
        ASSERT_NE(fd, nullptr);
        opened = fd->currentFont();
        QFont pick(QStringLiteral("DejaVu Serif"));
        pick.setPointSize(10);
        pick.setBold(true);
        fd->setCurrentFont(pick);
        fd->accept();
    });
    ASSERT_TRUE(ChooseFont(&cf));
    EXPECT_EQ(opened.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_DOUBLE_EQ(opened.pointSizeF(), 12.0);
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Serif");
    // 10 points are 10 * 96 / 72 = 13.33 pixels, rounded to 13 and negative again as a character
    // height. iPointSize counts tenths of a point, hence 100.
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(cf.iPointSize, 100);

    QtDialogScript::Push([](QDialog* d) { d->reject(); });
    EXPECT_FALSE(ChooseFont(&cf));
    // The cancelled dialog leaves the earlier choice in place, as the structure still holds what
    // the first call wrote.
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Serif");
}

TEST_F(QtDialogs, TheWaitCursorCoversTheProgramNestsAndGivesWayToAMessageBox) {
    // The cursor override belongs to the whole application, so the test first makes sure that none
    // is left over from elsewhere.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    AfxGetHost()->BeginWaitCursor();
    AfxGetHost()->BeginWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Starts as the wait cursor, the wrong answer, so the check fails if the box never opens.
    Qt::CursorShape inBox = Qt::WaitCursor;
    QtDialogScript::Push([&](QDialog* d) {
        inBox = QApplication::overrideCursor()->shape();
        d->reject();
    });
    AfxMessageBox("Failed to open the file.", MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(inBox, Qt::ArrowCursor);
    AfxGetHost()->EndWaitCursor();
    // Two begins need two ends. After the first, the wait cursor is still there, which also shows
    // that the message box restored it on closing.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    AfxGetHost()->EndWaitCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    AfxGetHost()->EndWaitCursor();  // one too many changes nothing
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
