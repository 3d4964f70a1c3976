#pragma once
#include "pages/cpropertydlg.h"

class CChartElement;

// Property page "棒状图属性" (template 137).
class CBarGraphPage : public CPropertyDlg {
    Q_OBJECT
public:
    explicit CBarGraphPage(QWidget* parent = nullptr);

    CChartElement* ElementOfPage() const;
};
