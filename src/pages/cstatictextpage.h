#pragma once
#include "pages/cpropertydlg.h"

class CTextElement;

// Property page "文本属性" (template 134).
class CStaticTextPage : public CPropertyDlg {
    Q_OBJECT
public:
    explicit CStaticTextPage(QWidget* parent = nullptr);

    CTextElement* ElementOfPage() const;
};
