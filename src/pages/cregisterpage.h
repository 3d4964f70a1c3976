#pragma once
#include "pages/cpropertydlg.h"

class CRegisterElement;

// Property page "寄存器属性" (template 136).
class CRegisterPage : public CPropertyDlg {
    Q_OBJECT
public:
    explicit CRegisterPage(QWidget* parent = nullptr);

    CRegisterElement* ElementOfPage() const;
};
