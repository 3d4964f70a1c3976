#pragma once
#include "pages/cchartpage.h"

// Property page "折线图属性" (template 138): a chart in its trend variant, with
// its data points, the width they need, the sampling interval and the preview
// curve kept in step with the scales.
class CTrendChartPage : public CChartPage {
    Q_OBJECT
public:
    explicit CTrendChartPage(IEditorContext& editor, QWidget* parent = nullptr);

    void LoadFromElement() override;

    int m_nDataPoints = 4;
    int m_nSampleInterval = 2; // seconds

protected:
    bool ReadValues() override;
    void ShowValues() override;

private:
    void ScalesChanged() override;
    void OnChangeWidth() override;
    void TakeRegisterCount(CChartElement& e, int old) override;
    void OnChangeDataPoints();
    void OnChangeInterval();

    QLineEdit* m_editPoints;
    QLineEdit* m_editInterval;
};
