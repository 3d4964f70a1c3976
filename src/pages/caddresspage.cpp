#include "pages/caddresspage.h"

#include "model/cpanelelement.h"
#include "platform/ui/textspinbutton.h"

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
    if (!UpdateData(true) || !StationAllowed(m_nStation)) {
        m_nStation = old;
    } else {
        m_pElement->SetStation(m_nStation);
        SetModified();
    }
    UpdateData(false);
}
