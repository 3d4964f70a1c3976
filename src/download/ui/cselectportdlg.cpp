/*
 * Lets the user pick a COM port and stores it in the document as both name and number. The
 * selection is tracked in m_nPendingPort and reaches the document in OnOK, so Cancel needs no
 * undo.
 */
#include "download/ui/cselectportdlg.h"

#include "model/czr24textdoc.h"
#include "platform/gbk.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/taborder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CSelectPortDlg::CSelectPortDlg(CZR24TextDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("152"));
    setWindowTitle(QStringLiteral("选择通信口"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("选择计算机的通信口，用于下载组态画面. . ."), this), 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("下载通信口:"), this), 1, 0);
    m_portBox = new QComboBox(this);
    m_portBox->setObjectName(QStringLiteral("1115"));
    for (int n = 1; n <= kPorts; ++n)
        m_portBox->addItem(QStringLiteral("COM%1").arg(n));
    layout->addWidget(m_portBox, 1, 1);
    const auto [ok, cancel] = platform::NewOkCancel(this);
    layout->addWidget(ok, 2, 0);
    layout->addWidget(cancel, 2, 1);
    connect(ok, &QPushButton::clicked, this, &CSelectPortDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs before the change signal is connected, and therefore calls OnSelchangePort itself to
    // set the pending port.
    OnInitDialog();
    connect(m_portBox, &QComboBox::currentIndexChanged, this, &CSelectPortDlg::OnSelchangePort);
    platform::SetReadingTabOrder(this);
}

void CSelectPortDlg::OnInitDialog()
{
    // Port numbers start at 1 and entries at 0, so port 3 selects entry 2, "COM3". A stored name
    // overrides the number.
    int index = m_doc.m_nDownloadPort - 1;
    if (!m_doc.m_strDownloadPort.isEmpty())
        index = m_portBox->findText(platform::FromGbk(m_doc.m_strDownloadPort),
                                    Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // A name without an exact match gives index -1, which clears the selection and makes the
    // pending port 0.
    m_portBox->setCurrentIndex(index);
    OnSelchangePort();
}

void CSelectPortDlg::OnSelchangePort()
{
    m_nPendingPort = m_portBox->currentIndex() + 1;
}

void CSelectPortDlg::OnOK()
{
    // A port name that matched no entry leaves no selection: nothing to store.
    if (m_portBox->currentIndex() >= 0) {
        // Name and number are written together, since the name decides the next time the dialog
        // opens.
        m_doc.m_strDownloadPort = platform::ToGbk(m_portBox->currentText());
        m_doc.m_nDownloadPort = m_nPendingPort;
    }
    accept();
}
