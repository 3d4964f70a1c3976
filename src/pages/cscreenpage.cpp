/*
 * Edits one screen's description, up-key and down-key targets and port. The values sit in members,
 * with text as GBK bytes: ShowValues puts them into the widgets and ReadValues takes them back,
 * both driven by UpdateData. FillFromScreen loads the members from a record, and each change
 * handler reads the widgets, then writes its own value to the matching record. The description
 * handler finds that record by the document's current screen, the target and port handlers by the
 * label the page shows.
 */
#include "pages/cscreenpage.h"

#include "model/czr24textdoc.h"
#include "platform/gbk.h"
#include "platform/ui/gbkvalidator.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"
#include "res/stringtable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using platform::FromGbk;
using platform::ToGbk;

CScreenPage::CScreenPage(IEditorContext& editor, QWidget* parent) : CPropertyDlg(editor, parent)
{
    setObjectName(QStringLiteral("140"));
    QGroupBox* frame = CreatePageFrame(QStringLiteral("画面属性"));

    auto* fields = new QWidget(this);
    auto* grid = new QGridLayout(fields);
    m_label = new QLabel(fields);
    m_label->setObjectName(QStringLiteral("1051"));
    m_editDescription = NewEdit(1052);
    platform::TakeGbkOnly(m_editDescription);
    m_editUp = NewEdit(1053);
    m_editDown = NewEdit(1054);
    grid->addWidget(m_label, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("画面描述:"), fields), 1, 0);
    grid->addWidget(m_editDescription, 1, 1, 1, 2);
    // The spin bounds here and in the next row equal the limits that ReadValues checks, so change
    // them together.
    AddLabelledRow(grid, 2, QStringLiteral("按上键至画面:"), m_editUp, NewSpin(1009, m_editUp, 1, 65535));
    AddLabelledRow(grid, 3, QStringLiteral("按下键至画面:"), m_editDown, NewSpin(1010, m_editDown, 1, 65535));
    frame->layout()->addWidget(fields);

    auto* port = new QGroupBox(QStringLiteral("通信口"), this);
    auto* portLayout = new QVBoxLayout(port);
    m_radio232 = new QRadioButton(QStringLiteral("RS232"), port);
    m_radio232->setObjectName(QStringLiteral("1200"));
    m_radio485 = new QRadioButton(QStringLiteral("RS485"), port);
    m_radio485->setObjectName(QStringLiteral("1018"));
    portLayout->addWidget(m_radio232);
    portLayout->addWidget(m_radio485);
    frame->layout()->addWidget(port);

    OnEditChanged(m_editDescription, &CScreenPage::OnChangeDescription);
    OnEditChanged(m_editUp, &CScreenPage::OnChangeUpScreen);
    OnEditChanged(m_editDown, &CScreenPage::OnChangeDownScreen);
    connect(m_radio232, &QRadioButton::clicked, this, &CScreenPage::OnPort);
    connect(m_radio485, &QRadioButton::clicked, this, &CScreenPage::OnPort);

    // Dialog initialisation.
    UpdateData(false);
    // While this is 0, OnChangeTarget and OnPort return early, so showing the initial values
    // cannot reach a screen record.
    m_bInitialised = 1;
    platform::SetReadingTabOrder(this);
}

QByteArray CScreenPage::LabelOf(int screenNumber)
{
    // Screen 5 gives the label text followed by "5". The handlers compare these bytes with
    // m_strLabel to find their record.
    return platform::LoadStringGbk(61338) + QByteArray::number(screenNumber);
}

void CScreenPage::LoadFromElement()
{
    CZR24TextDoc& doc = Document();
    // If the current number matches no screen, the page keeps the values it had.
    if (const ScreenRecord* screen = doc.FindScreen(doc.m_nCurrentScreen))
        FillFromScreen(*screen);
}

void CScreenPage::FillFromScreen(const ScreenRecord& screen)
{
    m_strLabel = LabelOf(screen.number);
    m_strDescription = screen.description;
    m_nUpScreen = screen.upScreen;
    m_nDownScreen = screen.downScreen;
    m_nPort = screen.port;
    UpdateData(false);
}

void CScreenPage::SetPort(int port)
{
    // Changes the page's value only; no screen record is written here.
    m_nPort = port;
    UpdateData(false);
}

bool CScreenPage::ReadValues()
{
    // The description is limited to 20 bytes, cut on a character boundary.
    m_strDescription = platform::GbkLeft(ToGbk(m_editDescription->text()), kMaxDescription);
    // The order matters when a check fails: the description is already taken, while a bad down
    // target leaves the up target and the port unread. Handlers therefore restore their own old
    // value after a false result.
    if (!ReadInt(m_editDown, m_nDownScreen, 1, 65535) || !ReadInt(m_editUp, m_nUpScreen, 1, 65535))
        return false;
    m_nPort = m_radio232->isChecked() ? 0 : m_radio485->isChecked() ? 1 : -1;
    return true;
}

void CScreenPage::ShowValues()
{
    m_label->setText(FromGbk(m_strLabel));
    const QString description = FromGbk(m_strDescription);
    // setText moves the caret to the end, so an equal text is left alone; otherwise typing in the
    // middle would lose its place.
    if (m_editDescription->text() != description)
        m_editDescription->setText(description);
    ShowInt(m_editDown, m_nDownScreen);
    ShowInt(m_editUp, m_nUpScreen);
    // Qt does not let the checked button of an exclusive group be unchecked. Exclusivity is lifted
    // so that m_nPort == -1 can show both buttons off.
    m_radio232->setAutoExclusive(false);
    m_radio485->setAutoExclusive(false);
    m_radio232->setChecked(m_nPort == 0);
    m_radio485->setChecked(m_nPort == 1);
    m_radio232->setAutoExclusive(true);
    m_radio485->setAutoExclusive(true);
}

void CScreenPage::OnChangeDescription()
{
    // Taken before UpdateData so that a cut can be noticed. Eleven double-byte characters are 22
    // bytes, ReadValues keeps ten of them (20 bytes), the two differ and the edit is rewritten.
    const QByteArray typed = ToGbk(m_editDescription->text());
    UpdateData(true); // a failed target check is prompted; the description is used all the same
    if (m_strDescription != typed)
        UpdateData(false); // the part beyond 20 bytes cannot be typed
    CZR24TextDoc& doc = Document();
    const QByteArray prefix = platform::LoadStringGbk(doc.m_nScreenPrefixId);
    SetModified();
    for (ScreenRecord& screen : doc.GetScreenList()) {
        if (screen.number != doc.m_nCurrentScreen)
            continue;
        screen.description = m_strDescription;
        // The screen item needs a visible name: with an empty description, screen 3 is listed as
        // the prefix followed by "3", while the record itself stays empty.
        Editor().RenameScreenItem(
            screen.number,
            FromGbk(m_strDescription.isEmpty() ? prefix + QByteArray::number(screen.number) : m_strDescription));
    }
}

void CScreenPage::OnChangeTarget(bool up)
{
    int& value = up ? m_nUpScreen : m_nDownScreen;
    // The member pointer selects the record field that belongs to `value`, so one body serves both
    // keys.
    int ScreenRecord::*field = up ? &ScreenRecord::upScreen : &ScreenRecord::downScreen;
    CZR24TextDoc& doc = Document();
    if (!m_bInitialised)
        return;
    const int old = value;
    if (!UpdateData(true)) {
        value = old;
    } else {
        SetModified();
        // Matching by label writes to the screen the page was last filled from. Before any fill
        // the label is empty and matches no record.
        for (ScreenRecord& screen : doc.GetScreenList())
            if (LabelOf(screen.number) == m_strLabel)
                screen.*field = value;
    }
    UpdateData(false);
}

void CScreenPage::OnPort()
{
    CZR24TextDoc& doc = Document();
    if (!m_bInitialised)
        return;
    const int old = m_nPort;
    // The read covers the targets as well, so an invalid target also rejects a port click and the
    // former button is shown again.
    if (!UpdateData(true)) {
        m_nPort = old;
    } else {
        SetModified();
        for (ScreenRecord& screen : doc.GetScreenList())
            if (LabelOf(screen.number) == m_strLabel)
                screen.port = m_nPort;
    }
    UpdateData(false);
}
