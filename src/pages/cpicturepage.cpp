#include "pages/cpicturepage.h"

#include "model/cpictureelement.h"

CPicturePage::CPicturePage(QWidget* parent) : CPropertyDlg(parent)
{
    setObjectName(QStringLiteral("139"));
}

CPictureElement* CPicturePage::ElementOfPage() const { return static_cast<CPictureElement*>(m_pElement); }
