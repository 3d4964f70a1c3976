#pragma once
#include "pages/cpropertydlg.h"

class CPictureElement;

// Property page "图片属性" (template 139): the picture's position; its size,
// which comes from the imported bitmap, is shown and never typed.
class CPicturePage : public CPropertyDlg {
    Q_OBJECT
public:
    explicit CPicturePage(IEditorContext& editor, QWidget* parent = nullptr);

    CPictureElement* ElementOfPage() const;

    void SetElement(CPanelElement* element) override;
    void LoadFromElement() override;
    // Copies the element's size into the width and height values.
    void RefreshSize();

    // Width (edit 1002) and height (edit 1003).
    int m_nWidth = 0;
    int m_nHeight = 0;

protected:
    void ShowValues() override;

private:
    QLineEdit* m_editWidth;
    QLineEdit* m_editHeight;
};
