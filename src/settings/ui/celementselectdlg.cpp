/*
 * Builds the element picker and answers with a station, a port, a group name and a start element.
 * The constructor creates and connects the controls and then runs OnInitDialog, so lists and
 * defaults are in place before DoModal shows the dialog. A station edit and OK both go through
 * ReadFields, which takes the station and port together or leaves both alone. The start element
 * box is run by a TypedElementCombo, which shares m_name with the dialog and is refilled after a
 * change of group.
 */
#include "settings/ui/celementselectdlg.h"

#include "model/czr24textdoc.h"
#include "model/panelrecords.h"
#include "pages/namechoices.h"
#include "platform/ddxprompt.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/namedcontrol.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/namebox.h"
#include "platform/ui/screenroom.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"
#include "settings/ui/listselchange.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using platform::FromGbk;
using platform::ToGbk;

CElementSelectDlg::CElementSelectDlg(CZR24TextDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("235"));
    setWindowTitle(QStringLiteral("Dialog"));
    platform::SelectFirstEditOnOpen(this);
    platform::KeepWithinScreen(this);
    auto* grid = new QGridLayout(this);

    m_stationEdit = platform::Named(new QLineEdit(this), "1237");
    m_stationEdit->setFixedWidth(60);
    m_stationSpin = platform::Named(new platform::TextSpinButton(this), "1234");
    m_stationSpin->SetBuddy(m_stationEdit);
    m_stationSpin->SetFormat(platform::kUnsignedNumber, 16);
    QHBoxLayout* station = platform::EditWithSpin(m_stationEdit, m_stationSpin);
    station->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("局号:"), this), 0, 0);
    grid->addLayout(station, 0, 1);

    auto* ports = new QGroupBox(QStringLiteral("通信口"), this);
    auto* portRow = new QHBoxLayout(ports);
    // Both buttons have the group box as parent, so Qt makes them exclusive; ReadFields therefore
    // needs to look at COM1 only.
    m_rs485 = platform::Named(new QRadioButton(QStringLiteral("RS485"), ports), "1201");
    m_com1 = platform::Named(new QRadioButton(QStringLiteral("COM1"), ports), "1019");
    portRow->addWidget(m_rs485);
    portRow->addWidget(m_com1);
    grid->addWidget(ports, 1, 0, 1, 2);

    m_groupList = platform::Named(new platform::EventComboBox(false, this), "1246");
    m_startBox = platform::Named(new platform::EventComboBox(true, this), "1022");
    platform::MakeNameBox(m_groupList);
    platform::MakeNameBox(m_startBox);
    grid->addWidget(new QLabel(QStringLiteral("组名:"), this), 2, 0);
    grid->addWidget(m_groupList, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("起始元件名:"), this), 3, 0);
    grid->addWidget(m_startBox, 3, 1);

    const platform::DialogButtons okCancel = platform::NewOkCancel(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(okCancel.ok);
    buttons->addWidget(okCancel.cancel);
    grid->addLayout(buttons, 4, 0, 1, 2);

    // The picker's combo stores nothing of its own and reverts to the
    // chosen element.
    m_startCombo = new TypedElementCombo(
        m_startBox, m_groupList, m_doc.m_addressTable, m_name, [this] { m_doc.m_bDirty = 1; }, {}, this);

    // OK goes to OnOK rather than straight to accept, so that a station that fails the exchange
    // can keep the dialog open.
    connect(okCancel.ok, &QPushButton::clicked, this, &CElementSelectDlg::OnOK);
    connect(okCancel.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_stationEdit, &QLineEdit::textChanged, this, &CElementSelectDlg::OnChangeStation);
    OnListSelChange(m_groupList, this, [this] { OnSelchangeGroup(); });
    OnInitDialog();
    platform::SetReadingTabOrder(this);
}

int CElementSelectDlg::DoModal()
{
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CElementSelectDlg::OnInitDialog()
{
    const NameChoices choices = NameChoicesOf(m_doc.m_addressTable, {16});
    // Signals stay blocked while the list is cleared and refilled, so the half-built list does not
    // reach the selection handler; the earlier blocking state is put back afterwards.
    const bool blocked = m_groupList->blockSignals(true);
    m_groupList->clear();
    m_groupList->addItems(choices.groups->Names());
    // With no 16-bit group there is nothing to select, and the index is -1.
    m_groupList->setCurrentIndex(m_groupList->count() ? 0 : -1);
    m_groupList->blockSignals(blocked);
    OfferNameChoices(choices, m_groupList, m_startBox);
    m_strGroupName = ToGbk(m_groupList->SelectedText());
    m_startCombo->Fill();
    m_stationSpin->SetRange(kMinStation, kMaxStation);
    ShowFields();
    // Set last: the text ShowFields puts into the station box above must not count as an edit by
    // the user.
    m_bInitialised = 1;
}

bool CElementSelectDlg::ReadFields()
{
    // The text is read into a local and reaches m_nStation only after both checks pass. The range
    // check runs only on a number that was read.
    int station = 0;
    if (!platform::DdxInt(m_stationEdit->text(), station) || !platform::DdvMinMax(station, kMinStation, kMaxStation))
        return false;
    m_nStation = station;
    // Port 0 is RS485 and 1 is COM1, the same coding ShowFields uses.
    m_nPort = m_com1->isChecked() ? 1 : 0;
    return true;
}

void CElementSelectDlg::ShowFields()
{
    // setText emits textChanged, which would lead back into OnChangeStation; the flag makes that
    // handler return at once.
    m_bShowing = true;
    if (m_stationEdit->text() != QString::number(m_nStation))
        m_stationEdit->setText(QString::number(m_nStation));
    m_rs485->setChecked(m_nPort != 1);
    m_com1->setChecked(m_nPort == 1);
    m_bShowing = false;
}

void CElementSelectDlg::OnChangeStation()
{
    if (!m_bInitialised || m_bShowing)
        return;
    // With 5 stored, a refused text leaves m_nStation at 5, and ShowFields writes "5" over what
    // was typed.
    const int previous = m_nStation;
    if (!ReadFields()) {
        m_nStation = previous;
        ShowFields();
    }
}

void CElementSelectDlg::OnSelchangeGroup()
{
    // Without a selection the last group name and its start elements stay as they are.
    if (m_groupList->currentIndex() < 0)
        return;
    m_strGroupName = ToGbk(m_groupList->SelectedText());
    m_startCombo->Fill();
}

void CElementSelectDlg::OnOK()
{
    if (ReadFields())
        accept();
}
