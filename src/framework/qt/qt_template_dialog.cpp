/*
 * Builds a Qt dialog from a dialog template and passes what the user does on to the CDialog behind
 * it. The constructor measures the font first, because the dialog units of every position and size
 * depend on it, then makes the controls in template order, which also settles the tab order and
 * the labels' buddies. Buttons, Enter, Escape and the close box call the CDialog, and the window
 * closes when End is called. Control finds a widget by its id.
 */
#include "framework/qt/qt_template_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "framework/docview/app_host.h"
#include "framework/docview/dialog.h"
#include "framework/qt/qt_resources.h"
#include "framework/qt/qt_translation.h"
#include "framework/i18n/translation.h"

namespace {

// The product is taken in 64 bits so that it cannot overflow, and the fraction is dropped: 7 * 6 /
// 4 gives 10. A zero divisor gives 0.
int MulDiv(int a, int b, int c) { return c ? int((long long)a * b / c) : 0; }

// The text with "&" marking no mnemonic: doubled for a label that shows it.
QString Literal(const char* psz) {
    return QString::fromUtf8(psz).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Looks for an "&" followed by something other than a second "&". Pairs are skipped whole, so "A
// && B" has no mnemonic while "A && &B" has one; an "&" at the very end does not count.
bool HasMnemonic(const char* psz) {
    QString s = QString::fromUtf8(psz);
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != QLatin1Char('&'))
            continue;
        if (s[i + 1] != QLatin1Char('&'))
            return true;
        ++i;
    }
    return false;
}

}  // namespace

CQtTemplateDialog::CQtTemplateDialog(const DIALOGTEMPLATE& t, CDialog* pDlg, QWidget* pParent)
    : QDialog(pParent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  ((t.dwStyle & DLGS_SYSMENU) ? Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                              : Qt::WindowFlags())),
      m_pDlg(pDlg) {
    setWindowTitle(QtTr(t.pszCaption));
    // The template's face where the system has it, else a sans-serif face
    // of the same size; dialog units follow the font actually used.
    QFont font(QString::fromUtf8(t.pszFontFace ? t.pszFontFace : ""), t.nPointSize > 0 ? t.nPointSize : 8);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    QFontMetrics fm(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average letter width, rounded to the nearest pixel: an advance of 340 over 52 letters is
    // about 6.5, and (340 / 26 + 1) / 2 gives 7. Neither base unit may be 0, or every control
    // would collapse.
    m_nBaseX = std::max(1, (fm.horizontalAdvance(alphabet) / 26 + 1) / 2);
    m_nBaseY = std::max(1, fm.height());

    for (const DLGCONTROL& tc : t.controls) {
        // A copy, because the template is const and the text is replaced by its translation.
        DLGCONTROL c = tc;
        c.pszText = AfxTr(c.pszText);
        QWidget* w = nullptr;
        switch (c.kind) {
        case DLGCTL_STATIC: {
            auto* label = new QLabel(this);
            label->setTextFormat(Qt::PlainText);
            bool mnemonic = !(c.dwStyle & DLGF_NOPREFIX) && c.pszText && HasMnemonic(c.pszText);
            label->setText(mnemonic ? QString::fromUtf8(c.pszText) : Literal(c.pszText ? c.pszText : ""));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = label;
            break;
        }
        case DLGCTL_ICON: {
            auto* label = new QLabel(this);
            label->setPixmap(QtResourceIcon(c.nResource).pixmap(32, 32));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = label;
            break;
        }
        case DLGCTL_CHECKBOX: {
            auto* box = new QCheckBox(QString::fromUtf8(c.pszText ? c.pszText : ""), this);
            w = box;
            break;
        }
        case DLGCTL_EDIT: {
            auto* edit = new QLineEdit(this);
            edit->setFrame((c.dwStyle & DLGF_BORDER) != 0);
            w = edit;
            break;
        }
        case DLGCTL_COMBOBOX: {
            auto* combo = new QComboBox(this);
            combo->setEditable(true);
            // The list holds what the program gives it; Enter presses the
            // default button instead of adding the text.
            combo->setInsertPolicy(QComboBox::NoInsert);
            w = combo;
            break;
        }
        case DLGCTL_DROPLIST: {
            auto* combo = new QComboBox(this);
            combo->setEditable(false);
            // Copied out because the lambda runs long after the loop's c is gone.
            const int nID = c.nID;
            // Only the user's choice: the program's own settings say nothing.
            connect(combo, &QComboBox::activated, this, [this, nID] {
                if (nID > 0)
                    m_pDlg->OnCmdMsg(UINT(nID), nullptr);
            });
            w = combo;
            break;
        }
        case DLGCTL_PUSHBUTTON:
        case DLGCTL_DEFPUSHBUTTON: {
            auto* button = new QPushButton(QString::fromUtf8(c.pszText ? c.pszText : ""), this);
            bool bDefault = c.kind == DLGCTL_DEFPUSHBUTTON;
            button->setDefault(bDefault);
            // Qt makes push buttons in a dialog auto-default, which would let any focused one take
            // over Enter; this leaves that to the template's default button.
            button->setAutoDefault(bDefault);
            int nID = c.nID;
            connect(button, &QPushButton::clicked, this, [this, nID] {
                // OK and Cancel have handlers of their own; other positive ids are sent as
                // commands, and a button with an id of 0 or less does nothing.
                if (nID == IDOK)
                    m_pDlg->OnOK();
                else if (nID == IDCANCEL)
                    m_pDlg->OnCancel();
                else if (nID > 0)
                    m_pDlg->OnCmdMsg(UINT(nID), nullptr);
            });
            w = button;
            break;
        }
        }
        // A control of a kind not handled above gets no widget, so Control returns nullptr for its
        // id.
        if (!w)
            continue;
        QRect r = Place(c);
        if (c.kind == DLGCTL_ICON)
            r.setSize(QSize(32, 32));  // an icon shows at its own size
        w->setGeometry(r);
        if (c.kind != DLGCTL_STATIC && c.kind != DLGCTL_ICON) {
            // A control without DLGF_TABSTOP is passed over by Tab but still takes the focus when
            // clicked.
            w->setFocusPolicy((c.dwStyle & DLGF_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
            if (c.dwStyle & DLGF_TABSTOP)
                m_tabStops.push_back(w);
        } else {
            w->setFocusPolicy(Qt::NoFocus);
        }
        // Controls with an id of 0 or less cannot be looked up. Should two share an id, the later
        // one is found.
        if (c.nID > 0)
            m_controls[c.nID] = w;
    }
    // A label's mnemonic moves to the control after it.
    QLabel* pending = nullptr;
    // Children come in the order they were made, which is the template's. Of two text labels in a
    // row the second gets the buddy, and an icon between a label and a control breaks the link.
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            pending = label->pixmap().isNull() ? label : nullptr;
        } else if (pending) {
            pending->setBuddy(w);
            pending = nullptr;
        }
    }
    for (size_t i = 1; i < m_tabStops.size(); ++i)
        setTabOrder(m_tabStops[i - 1], m_tabStops[i]);

    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height. With bases of 7 and 15, a template of 200 x 100 becomes 350 x 187 pixels.
    setFixedSize(MulDiv(t.cx, m_nBaseX, 4), MulDiv(t.cy, m_nBaseY, 8));
    // The template's position counts from the parent's top left corner. At (0, 0), or without a
    // parent, the placement is left to Qt.
    if ((t.x || t.y) && pParent)
        move(pParent->mapToGlobal(QPoint(MulDiv(t.x, m_nBaseX, 4), MulDiv(t.y, m_nBaseY, 8))));
}

QRect CQtTemplateDialog::Place(const DLGCONTROL& c) const {
    return QRect(MulDiv(c.x, m_nBaseX, 4), MulDiv(c.y, m_nBaseY, 8), MulDiv(c.cx, m_nBaseX, 4),
                 MulDiv(c.cy, m_nBaseY, 8));
}

QWidget* CQtTemplateDialog::Control(int nID) const {
    auto it = m_controls.find(nID);
    return it == m_controls.end() ? nullptr : it->second;
}

// Selects the text as well, so that typing replaces it. A drop list has no line edit and just gets
// the focus.
void CQtTemplateDialog::FocusFirstTabStop() {
    if (!m_tabStops.empty()) {
        m_tabStops.front()->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(m_tabStops.front()))
            edit->selectAll();
        else if (auto* combo = qobject_cast<QComboBox*>(m_tabStops.front()); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
    }
}

// The result is recorded before done(), whose signals may run code that reads it. accept() and
// reject() would not serve here: they are overridden to ask the CDialog and do not close the
// window themselves.
void CQtTemplateDialog::End(int nResult) {
    m_bEnded = true;
    m_nEndResult = nResult;
    done(nResult);
}

// Enter in a dialog without a default button, and any other accept: OK.
void CQtTemplateDialog::accept() { m_pDlg->OnOK(); }

// Escape and the close box: Cancel.
void CQtTemplateDialog::reject() { m_pDlg->OnCancel(); }
