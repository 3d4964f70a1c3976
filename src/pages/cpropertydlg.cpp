#include "pages/cpropertydlg.h"

#include "pages/canvasaccess.h"

void CPropertyDlg::RefreshCanvas()
{
    if (QWidget* canvas = ActiveCanvas())
        canvas->update();
}
