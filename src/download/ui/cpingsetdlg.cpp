/*
 * Takes a station address as hexadecimal text and stores it through the owner's reference. OnOK
 * closes the dialog after a value from 0 to 255; otherwise it stays open and the station keeps its
 * old value.
 */
#include "download/ui/cpingsetdlg.h"

#include "platform/message.h"
#include "platform/numberformat.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/taborder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CPingSetDlg::CPingSetDlg(int& pingStation, QWidget* parent) : QDialog(parent), m_pingStation(pingStation)
{
    setObjectName(QStringLiteral("168"));
    setWindowTitle(QStringLiteral("Ping Set"));
    platform::SelectFirstEditOnOpen(this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Address:"), this), 0, 0);
    // m_strAddress is still empty here, so the field opens blank instead of showing the current
    // station.
    m_addressEdit = new QLineEdit(m_strAddress, this);
    m_addressEdit->setObjectName(QStringLiteral("1143"));
    m_addressEdit->setMaxLength(kMaxChars);
    layout->addWidget(m_addressEdit, 0, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    layout->addWidget(ok, 1, 0);
    layout->addWidget(cancel, 1, 1);
    connect(ok, &QPushButton::clicked, this, &CPingSetDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    platform::SetReadingTabOrder(this);
}

void CPingSetDlg::OnOK()
{
    m_strAddress = m_addressEdit->text().left(kMaxChars).toUpper();
    const qint64 value = platform::NumberTextValue(m_strAddress.toLatin1(), platform::kHexNumber);
    if (value < 0) {
        platform::ShowMessage(61229);
        return;
    }
    // Four digits can reach FFFF, so the byte limit needs its own test: "1F" gives 31 and is
    // stored, "100" gives 256 and is refused.
    if (value >= 256)
        return;
    m_pingStation = int(value);
    accept();
}
