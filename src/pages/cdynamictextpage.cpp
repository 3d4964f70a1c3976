#include "pages/cdynamictextpage.h"

#include "model/ctextelement.h"
#include "pages/pageshooks.h"

CDynamicTextPage::CDynamicTextPage(IEditorContext& editor, QWidget* parent) : CAddressPage(editor, parent)
{
    setObjectName(QStringLiteral("135"));
    PagesHooks::Register(this);
}

CTextElement* CDynamicTextPage::ElementOfPage() const
{
    return static_cast<CTextElement*>(m_pElement);
}
