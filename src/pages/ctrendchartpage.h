#pragma once
#include "pages/cpropertydlg.h"

class CChartElement;

// Property page "折线图属性" (template 138).
class CTrendChartPage : public CPropertyDlg {
    Q_OBJECT
public:
    explicit CTrendChartPage(QWidget* parent = nullptr);

    CChartElement* ElementOfPage() const;
};
