#pragma once
#include "pages/cpropertydlg.h"

class CTextElement;

// Property page "动态文本属性" (template 135).
class CDynamicTextPage : public CPropertyDlg {
    Q_OBJECT
public:
    explicit CDynamicTextPage(QWidget* parent = nullptr);

    CTextElement* ElementOfPage() const;
};
