#pragma once
#include "pages/cpropertydlg.h"

class CIndicatorLampElement;

// Property page "指示灯属性" (template 141).
class CIndicatorLampPage : public CPropertyDlg {
    Q_OBJECT
public:
    explicit CIndicatorLampPage(QWidget* parent = nullptr);

    CIndicatorLampElement* ElementOfPage() const;
};
