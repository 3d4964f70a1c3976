#pragma once
#include "pages/cpropertydlg.h"

class CTextElement;

// Property page "动态文本属性" (template 135).
class CDynamicTextPage : public CPropertyDlg {
    Q_OBJECT
public:
    explicit CDynamicTextPage(QWidget* parent = nullptr);

    CTextElement* ElementOfPage() const;

    // The value/text list's display mode: 1 decimal unsigned, 2 decimal
    // signed, 3 HEX (0 until set).
    void SetListDisplayMode(int mode) { m_nListDisplayMode = mode; }
    int ListDisplayMode() const { return m_nListDisplayMode; }

private:
    int m_nListDisplayMode = 0;
};
