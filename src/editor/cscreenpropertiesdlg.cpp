/*
 * Edits the up and down targets, the description and the port of the current screen. OnInitDialog
 * copies the screen's record into members and UpdateData(false) shows them. The document is
 * written only in OnOK, after the fields have been read back and checked, so Cancel leaves it as
 * it was. No handler watches the fields while they are edited; wrong numbers are reported when OK
 * is pressed.
 */
#include "editor/cscreenpropertiesdlg.h"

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

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace platform;

CScreenPropertiesDlg::CScreenPropertiesDlg(IEditorContext& editor) : QDialog(editor.DialogParent()), m_editor(editor)
{
    setObjectName(QStringLiteral("150"));
    setWindowTitle(QStringLiteral("画面属性"));
    platform::SelectFirstEditOnOpen(this);
    const auto edit = [this](const char* id) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(id));
        return e;
    };
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("1105"));
    m_editDown = edit("1054");
    m_editUp = edit("1053");
    m_editDescription = edit("1052");
    platform::TakeGbkOnly(m_editDescription);
    screendlg::FitDescriptionEdit(m_editDescription);
    m_spinDown = screendlg::MakeSpin(m_editDown, "1010", this);
    m_spinUp = screendlg::MakeSpin(m_editUp, "1009", this);
    auto* options = new QGroupBox(QStringLiteral("选项"), this);
    m_rs232 = new QRadioButton(QStringLiteral("RS232"), options);
    m_rs232->setObjectName(QStringLiteral("1200"));
    m_rs485 = new QRadioButton(QStringLiteral("RS485"), options);
    m_rs485->setObjectName(QStringLiteral("1018"));
    auto* group = new QButtonGroup(this);
    // The ids equal the port values 0 and 1, but UpdateData asks the buttons themselves.
    group->addButton(m_rs232, 0);
    group->addButton(m_rs485, 1);
    auto* optionsLayout = new QHBoxLayout(options);
    optionsLayout->addWidget(m_rs232);
    optionsLayout->addWidget(m_rs485);
    QDialogButtonBox* buttons = platform::NewOkCancelBox(this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_caption, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("按上键至画面:"), this), 1, 0);
    grid->addLayout(platform::EditWithSpin(m_editUp, m_spinUp), 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("按下键至画面:"), this), 2, 0);
    grid->addLayout(platform::EditWithSpin(m_editDown, m_spinDown), 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("画面描述 :"), this), 3, 0);
    grid->addWidget(m_editDescription, 3, 1, 1, 2);
    grid->addWidget(options, 4, 0, 1, 3);
    grid->addWidget(buttons, 5, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &CScreenPropertiesDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    OnInitDialog();
    platform::SetReadingTabOrder(this);
}

void CScreenPropertiesDlg::OnInitDialog()
{
    CZR24TextDoc& doc = m_editor.Document();
    m_spinDown->SetRange(1, screendlg::kMaxNumber);
    m_spinUp->SetRange(1, screendlg::kMaxNumber);
    // If the current number has no record, the members keep their initial values and the dialog
    // still opens.
    if (const ScreenRecord* screen = doc.FindScreen(doc.m_nCurrentScreen)) {
        m_nUpTarget = screen->upScreen;
        m_nDownTarget = screen->downScreen;
        m_strDescription = FromGbk(screen->description);
        m_nPort = screen->port;
    }
    // More than a title: OnOK finds the record to change by this text, so both places must build
    // it in the same way.
    m_strCaption = res::LoadString(61338) + QString::number(doc.m_nCurrentScreen);
    UpdateData(false);
    m_bInitialised = 1;
}

bool CScreenPropertiesDlg::UpdateData(bool save)
{
    if (!save) {
        m_caption->setText(m_strCaption);
        m_editDown->setText(QString::number(m_nDownTarget));
        m_editUp->setText(QString::number(m_nUpTarget));
        m_editDescription->setText(m_strDescription);
        // A port other than 0 or 1 checks neither button; if the user picks none, saving turns
        // that into -1.
        m_rs232->setChecked(m_nPort == 0);
        m_rs485->setChecked(m_nPort == 1);
        return true;
    }
    // Both numbers go into locals first, so a bad up target does not leave a new down target in
    // the members. The down field is checked first, so with two wrong fields its prompt is the one
    // that appears.
    int down = m_nDownTarget, up = m_nUpTarget;
    if (!DdxInt(m_editDown->text(), down) || !DdvMinMax(down, 1, screendlg::kMaxNumber))
        return false;
    if (!DdxInt(m_editUp->text(), up) || !DdvMinMax(up, 1, screendlg::kMaxNumber))
        return false;
    m_nDownTarget = down;
    m_nUpTarget = up;
    m_strDescription = m_editDescription->text();
    m_nPort = m_rs232->isChecked() ? 0 : m_rs485->isChecked() ? 1 : -1;
    return true;
}

void CScreenPropertiesDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const QByteArray description = ToGbk(m_strDescription);
    // Checked on the GBK bytes that will be stored, and before any record is touched. On refusal
    // the dialog stays open with the input in place.
    if (!screendlg::DescriptionFits(description)) {
        ShowMessage(61221);
        return;
    }
    CZR24TextDoc& doc = m_editor.Document();
    for (ScreenRecord& screen : doc.m_screens) {
        // The prefix is the same on both sides, so this compares the numbers: a caption ending in
        // 12 matches screen 12 and not screen 1 or 112. The loop has no early exit and runs
        // through the whole list.
        if (res::LoadString(61338) + QString::number(screen.number) != m_strCaption)
            continue;
        screen.upScreen = m_nUpTarget;
        screen.downScreen = m_nDownTarget;
        screen.description = description;
        // -1 means that neither button is checked; the record then keeps the port it had.
        if (m_nPort >= 0)
            screen.port = m_nPort;
    }
    accept();
}
