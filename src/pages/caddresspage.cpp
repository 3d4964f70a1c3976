/*
 * Runs the station and address controls shared by the element pages: list requests pass straight
 * to the page's AddressTriple, while a changed station is checked and written to the element here.
 * m_address, m_editStation and m_spinStation are used without a null test, so a derived page has
 * to create them before these methods run.
 */
#include "pages/caddresspage.h"

#include "model/cpanelelement.h"
#include "platform/ui/textspinbutton.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CAddressPage::CAddressPage(IEditorContext& editor, QWidget* parent) : CPropertyDlg(editor, parent) {}

CAddressPage::~CAddressPage() = default;

void CAddressPage::EnableStationControls(bool enable)
{
    m_editStation->setEnabled(enable);
    m_spinStation->setEnabled(enable);
}

QByteArray CAddressPage::FirstTypeText() const
{
    return m_address->FirstTypeText();
}

QByteArray CAddressPage::FirstGroupText() const
{
    return m_address->FirstGroupText();
}

void CAddressPage::ReloadGroups(int width)
{
    m_address->ReloadGroups(width);
}

void CAddressPage::OnChangeStation()
{
    if (!m_pElement)
        return;
    const int old = m_nStation;
    // The read has already replaced m_nStation by the time StationAllowed can refuse it, so the
    // saved number goes back and UpdateData(false) shows it again.
    if (!UpdateData(true) || !StationAllowed(m_nStation)) {
        m_nStation = old;
    } else {
        m_pElement->SetStation(m_nStation);
        SetModified();
    }
    UpdateData(false);
}

void CAddressPage::AddAddressRows(QGridLayout* grid, QWidget* type, QWidget* group, QWidget* element)
{
    QWidget* box = grid->parentWidget();
    AddLabelledRow(grid, 0, QStringLiteral("局号:"), m_editStation, m_spinStation);
    grid->addWidget(new QLabel(QStringLiteral("类型:"), box), 1, 0);
    grid->addWidget(type, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("元件组名:"), box), 2, 0);
    grid->addWidget(group, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("元件名称:"), box), 3, 0);
    grid->addWidget(element, 3, 1, 1, 2);
}
