#include "pages/cfunctionkeypage.h"

#include "model/cfunctionkeyelement.h"

CFunctionKeyPage::CFunctionKeyPage(QWidget* parent) : CPropertyDlg(parent)
{
    setObjectName(QStringLiteral("133"));
}

CFunctionKeyElement* CFunctionKeyPage::ElementOfPage() const { return static_cast<CFunctionKeyElement*>(m_pElement); }
