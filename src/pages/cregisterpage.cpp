#include "pages/cregisterpage.h"

#include "model/cregisterelement.h"

CRegisterPage::CRegisterPage(IEditorContext& editor, QWidget* parent) : CAddressPage(editor, parent)
{
    setObjectName(QStringLiteral("136"));
}

CRegisterElement* CRegisterPage::ElementOfPage() const
{
    return static_cast<CRegisterElement*>(m_pElement);
}
