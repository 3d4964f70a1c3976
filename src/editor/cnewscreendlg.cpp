/*
 * Collects the number and description of a new screen and adds it to the document on OK. While the
 * number is edited, OnChangeScreenNumber passes the description through RenumberDescription and
 * rewrites both fields from the members. OnOK checks for a duplicate number, commits the working
 * list and checks the description, in that order; a failure at one of these steps leaves the
 * dialog open with no screen added.
 */
#include "editor/cnewscreendlg.h"

#include "editor/screendialogs.h"
#include "model/czr24textdoc.h"
#include "pages/ieditorcontext.h"
#include "platform/ddxprompt.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/gbkvalidator.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"
#include "res/stringtable.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace platform;

CNewScreenDlg::CNewScreenDlg(IEditorContext& editor) : QDialog(editor.DialogParent()), m_editor(editor)
{
    setObjectName(QStringLiteral("158"));
    setWindowTitle(QStringLiteral("新建画面"));
    platform::SelectFirstEditOnOpen(this);
    m_editNumber = new QLineEdit(this);
    m_editNumber->setObjectName(QStringLiteral("1133"));
    m_spin = screendlg::MakeSpin(m_editNumber, "1037", this);
    m_editDescription = new QLineEdit(this);
    m_editDescription->setObjectName(QStringLiteral("1001"));
    platform::TakeGbkOnly(m_editDescription);
    screendlg::FitDescriptionEdit(m_editDescription);
    QDialogButtonBox* buttons = platform::NewOkCancelBox(this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("画面号："), this), 0, 0);
    grid->addLayout(platform::EditWithSpin(m_editNumber, m_spin), 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("画面描述："), this), 1, 0);
    grid->addWidget(m_editDescription, 1, 1, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewScreenDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_editNumber, &QLineEdit::textChanged, this, &CNewScreenDlg::OnChangeScreenNumber);
    OnInitDialog();
    platform::SetReadingTabOrder(this);
}

void CNewScreenDlg::OnInitDialog()
{
    const CZR24TextDoc& doc = m_editor.Document();
    m_spin->SetRange(1, screendlg::kMaxNumber);
    m_nNumber = screendlg::ProposeNewScreenNumber(doc.m_screens);
    // Needs m_nNumber from the line before, since the default name is made for that number.
    m_strDescription = FromGbk(doc.DefaultScreenName(m_nNumber));
    UpdateData(false);
    m_bArmed = 1;
}

bool CNewScreenDlg::UpdateData(bool save)
{
    if (!save) {
        m_bExchanging = true;
        m_editNumber->setText(QString::number(m_nNumber));
        m_editDescription->setText(m_strDescription);
        m_bExchanging = false;
        return true;
    }
    // Saving only requires a readable number; the limits are tested in OnChangeScreenNumber. The
    // description is read after it, so a failure leaves both members unchanged.
    int number = m_nNumber;
    if (!DdxUnsigned(m_editNumber->text(), number))
        return false;
    m_nNumber = number;
    m_strDescription = m_editDescription->text();
    return true;
}

void CNewScreenDlg::OnChangeScreenNumber()
{
    if (!m_bArmed || m_bExchanging)
        return;
    // Kept before UpdateData overwrites m_nNumber, because RenumberDescription needs the old and
    // the new number.
    const int old = m_nNumber;
    if (UpdateData(true)) {
        // Out of range, the number goes back to the old one while the description keeps the text
        // just read.
        if (m_nNumber == 0 || m_nNumber > screendlg::kMaxNumber) {
            m_nNumber = old;
        } else {
            const QByteArray prefix = platform::LoadStringGbk(m_editor.Document().m_nScreenPrefixId);
            m_strDescription = FromGbk(screendlg::RenumberDescription(ToGbk(m_strDescription), prefix, old, m_nNumber));
        }
    }
    UpdateData(false);
}

void CNewScreenDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    CZR24TextDoc& doc = m_editor.Document();
    if (doc.FindScreen(m_nNumber)) {
        ShowMessage(QString::number(m_nNumber) + res::LoadString(61246));
        return;
    }
    // A held project takes no screen: the dialog stays as it is.
    if (!doc.CommitWorkingList())
        return;
    // Checked and stored as GBK bytes, not as QString characters. The working list is already
    // committed when a description is refused here.
    const QByteArray description = ToGbk(m_strDescription);
    if (!screendlg::DescriptionFits(description)) {
        ShowMessage(61221);
        return;
    }
    // The record is added first, so that the tree item and the page are asked for a screen that
    // exists.
    const ScreenRecord& screen = doc.AddScreen(m_nNumber, description);
    m_editor.InsertScreenItem(screen.number);
    m_editor.ShowScreenPage(m_nNumber);
    doc.m_bDirty = 1;
    accept();
}
