#include "pages/cscreenpage.h"

CScreenPage::CScreenPage(QWidget* parent) : CPropertyDlg(parent)
{
    setObjectName(QStringLiteral("140"));
}
