#pragma once
#include "pages/cpropertydlg.h"

// Property page "画面属性" (template 140).
class CScreenPage : public CPropertyDlg {
    Q_OBJECT
public:
    explicit CScreenPage(QWidget* parent = nullptr);
};
