#include "pages/cindicatorlamppage.h"

#include "model/cindicatorlampelement.h"

CIndicatorLampPage::CIndicatorLampPage(QWidget* parent) : CPropertyDlg(parent)
{
    setObjectName(QStringLiteral("141"));
}

CIndicatorLampElement* CIndicatorLampPage::ElementOfPage() const { return static_cast<CIndicatorLampElement*>(m_pElement); }
