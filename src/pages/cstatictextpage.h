#pragma once
#include "pages/cpropertydlg.h"

class CTextElement;
class QCheckBox;

// Property page "文本属性" (template 134): position, double size, inverse and
// the text of a static text. The element's width follows its text: 8 pixels
// a byte, 16 in double size.
class CStaticTextPage : public CPropertyDlg {
    Q_OBJECT
public:
    explicit CStaticTextPage(IEditorContext& editor, QWidget* parent = nullptr);

    CTextElement* ElementOfPage() const;

    // Also takes the element's text into the page's text value, which
    // LoadFromElement shows.
    void SetElement(CPanelElement* element) override;
    void LoadFromElement() override;

    // The text (edit 1002), GBK.
    QByteArray m_strText;

protected:
    bool ReadValues() override;
    void ShowValues() override;

private:
    void OnChangeText();
    void OnDoubleSize();

    QLineEdit* m_editText;
    QCheckBox* m_checkDouble;
    QCheckBox* m_checkInverse;
};
