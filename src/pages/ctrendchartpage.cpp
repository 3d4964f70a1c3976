#include "pages/ctrendchartpage.h"

#include "model/cchartelement.h"

CTrendChartPage::CTrendChartPage(IEditorContext& editor, QWidget* parent) : CAddressPage(editor, parent)
{
    setObjectName(QStringLiteral("138"));
}

CChartElement* CTrendChartPage::ElementOfPage() const
{
    return static_cast<CChartElement*>(m_pElement);
}
