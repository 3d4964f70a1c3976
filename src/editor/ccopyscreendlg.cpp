/*
 * Asks for the number that a copy of the current screen is to get and leaves it in m_nTarget; the
 * document is only read. The constructor builds the controls, then OnInitDialog fills the members
 * and shows them through UpdateData(false). After that an edit of the target runs through
 * OnChangeTargetNumber, which reads the field and writes the resulting number back. OK reads the
 * field once more and keeps the dialog open if that fails.
 */
#include "editor/ccopyscreendlg.h"

#include "editor/screendialogs.h"
#include "model/czr24textdoc.h"
#include "pages/ieditorcontext.h"
#include "platform/ddxprompt.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;

CCopyScreenDlg::CCopyScreenDlg(IEditorContext& editor) : QDialog(editor.DialogParent()), m_editor(editor)
{
    setObjectName(QStringLiteral("159"));
    setWindowTitle(QStringLiteral("复制画面"));
    platform::SelectFirstEditOnOpen(this);
    m_source = new QLabel(this);
    m_source->setObjectName(QStringLiteral("1135"));
    m_editTarget = new QLineEdit(this);
    m_editTarget->setObjectName(QStringLiteral("1136"));
    m_spin = screendlg::MakeSpin(m_editTarget, "1137", this);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("复制"), this));
    line->addWidget(m_source);
    line->addWidget(new QLabel(QStringLiteral("号画面到："), this));
    line->addLayout(platform::EditWithSpin(m_editTarget, m_spin));
    line->addWidget(new QLabel(QStringLiteral("号画面"), this));
    QDialogButtonBox* buttons = platform::NewOkCancelBox(this);
    auto* box = new QVBoxLayout(this);
    box->addLayout(line);
    box->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCopyScreenDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_editTarget, &QLineEdit::textChanged, this, &CCopyScreenDlg::OnChangeTargetNumber);
    OnInitDialog();
    platform::SetReadingTabOrder(this);
}

void CCopyScreenDlg::OnInitDialog()
{
    const CZR24TextDoc& doc = m_editor.Document();
    m_spin->SetRange(1, screendlg::kMaxNumber);
    m_strSource = QString::number(doc.m_nCurrentScreen);
    m_nTarget = screendlg::ProposeCopyTarget(doc.m_screens);
    UpdateData(false);
    // Set last: the text written just above already raises textChanged, which the handler ignores
    // while this is 0.
    m_bArmed = 1;
}

bool CCopyScreenDlg::UpdateData(bool save)
{
    if (!save) {
        // setText emits textChanged before it returns; the flag keeps that from re-entering
        // OnChangeTargetNumber.
        m_bExchanging = true;
        m_source->setText(m_strSource);
        m_editTarget->setText(QString::number(m_nTarget));
        m_bExchanging = false;
        return true;
    }
    // Parsed into a local, so m_nTarget changes only after both checks have passed.
    int target = m_nTarget;
    if (!DdxUnsigned(m_editTarget->text(), target) || !DdvMinMax(target, 1, screendlg::kMaxNumber))
        return false;
    m_nTarget = target;
    return true;
}

void CCopyScreenDlg::OnChangeTargetNumber()
{
    if (!m_bArmed || m_bExchanging)
        return;
    const int old = m_nTarget;
    if (!UpdateData(true))
        m_nTarget = old;
    UpdateData(false);
}

void CCopyScreenDlg::OnOK()
{
    if (UpdateData(true))
        accept();
}
