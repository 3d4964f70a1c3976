#include "pages/caddresspage.h"

CAddressPage::CAddressPage(IEditorContext& editor, QWidget* parent) : CPropertyDlg(editor, parent) {}
