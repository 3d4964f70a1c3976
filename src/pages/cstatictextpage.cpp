#include "pages/cstatictextpage.h"

#include "model/ctextelement.h"

CStaticTextPage::CStaticTextPage(QWidget* parent) : CPropertyDlg(parent)
{
    setObjectName(QStringLiteral("134"));
}

CTextElement* CStaticTextPage::ElementOfPage() const { return static_cast<CTextElement*>(m_pElement); }
