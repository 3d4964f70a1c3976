#include "pages/cfunctionkeypage.h"

#include "model/cfunctionkeyelement.h"
#include "pages/pageshooks.h"

CFunctionKeyPage::CFunctionKeyPage(IEditorContext& editor, QWidget* parent) : CAddressPage(editor, parent)
{
    setObjectName(QStringLiteral("133"));
    PagesHooks::Register(this);
}

CFunctionKeyElement* CFunctionKeyPage::ElementOfPage() const
{
    return static_cast<CFunctionKeyElement*>(m_pElement);
}
