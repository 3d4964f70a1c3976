#include "pages/cdynamictextpage.h"

#include "model/ctextelement.h"

CDynamicTextPage::CDynamicTextPage(QWidget* parent) : CPropertyDlg(parent)
{
    setObjectName(QStringLiteral("135"));
}

CTextElement* CDynamicTextPage::ElementOfPage() const { return static_cast<CTextElement*>(m_pElement); }
