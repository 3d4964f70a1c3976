#include "pages/cbargraphpage.h"

#include "model/cchartelement.h"

CBarGraphPage::CBarGraphPage(IEditorContext& editor, QWidget* parent) : CAddressPage(editor, parent)
{
    setObjectName(QStringLiteral("137"));
}

CChartElement* CBarGraphPage::ElementOfPage() const
{
    return static_cast<CChartElement*>(m_pElement);
}
