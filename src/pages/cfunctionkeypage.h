#pragma once
#include "pages/cpropertydlg.h"

class CFunctionKeyElement;

// Property page "功能键属性" (template 133).
class CFunctionKeyPage : public CPropertyDlg {
    Q_OBJECT
public:
    explicit CFunctionKeyPage(QWidget* parent = nullptr);

    CFunctionKeyElement* ElementOfPage() const;
};
