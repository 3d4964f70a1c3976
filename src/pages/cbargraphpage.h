#pragma once
#include "pages/cchartpage.h"

// Property page "棒状图属性" (template 137): a chart in its bar variant, with
// its direction and a register count that pairs neighbouring elements.
class CBarGraphPage : public CChartPage {
    Q_OBJECT
public:
    explicit CBarGraphPage(IEditorContext& editor, QWidget* parent = nullptr);

    void LoadFromElement() override;

private:
    void TakeRegisterCount(CChartElement& e, int old) override;
    void OnSelChangeDirection(int index);
    // The name combo lists the pairs of the group, the element's own selected.
    void ShowPairs();

    QComboBox* m_comboDirection;
};
