#pragma once
#include "pages/cpropertydlg.h"

class CPictureElement;

// Property page "图片属性" (template 139).
class CPicturePage : public CPropertyDlg {
    Q_OBJECT
public:
    explicit CPicturePage(QWidget* parent = nullptr);

    CPictureElement* ElementOfPage() const;
};
