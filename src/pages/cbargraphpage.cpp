/*
 * Builds and runs the property page of a chart drawn as a bar. To the controls of CChartPage it
 * adds the direction combo and the bar's rule for register counts. LoadFromElement copies the
 * element into members and controls, while the direction handler turns the element's box and
 * copies the result back into the page. A count of 2 fills the name combo with pairs of
 * neighbouring elements, and going back to 1 leaves just the element's own name in it.
 */
#include "pages/cbargraphpage.h"

#include "model/cchartelement.h"
#include "model/czr24textdoc.h"
#include "platform/gbk.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/taborder.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

CBarGraphPage::CBarGraphPage(IEditorContext& editor, QWidget* parent)
    : CChartPage(editor, parent, chart::Kind::kBar, QStringLiteral("棒状图属性"),
                 Ids{1004, 1013, 1064, 1006, 1020, 1065, 1017, 1018, 1022, 1014, 1021})
{
    setObjectName(QStringLiteral("137"));
    auto* direction = new QGroupBox(QStringLiteral("方向:"), this);
    m_comboDirection = NewCombo(1023);
    m_comboDirection->addItems(
        {QStringLiteral("向上"), QStringLiteral("向下"), QStringLiteral("向左"), QStringLiteral("向右")});
    (new QVBoxLayout(direction))->addWidget(m_comboDirection);
    m_modeColumn->addWidget(direction);
    connect(m_comboDirection, qOverload<int>(&QComboBox::activated), this, &CBarGraphPage::OnSelChangeDirection);

    // Dialog initialisation.
    m_comboDirection->setCurrentIndex(0);
    // No element is set yet, so the combos start at 16 bits, the width Bits() also falls back to.
    ResetAddressCombos(16);
    UpdateData(false);
    platform::SetReadingTabOrder(this);
}

void CBarGraphPage::LoadFromElement()
{
    CChartElement* e = ElementOfPage();
    if (!e)
        return;
    RefreshPosition();
    m_nWidth = e->m_width;
    m_nHeight = e->m_height;
    UpdateData(false);
    // The element counts directions from 1 and the combo from 0, so 3 selects row 2; a value
    // outside 1 to 4 selects nothing.
    m_comboDirection->setCurrentIndex(e->m_nDirection >= 1 && e->m_nDirection <= 4 ? e->m_nDirection - 1 : -1);
    LoadAddressCombos();
    m_nStation = e->m_nStation;
    m_nRegisterCount = e->m_nBarRegisterCount;
    LoadFormat();
    LoadScaleTexts();
    m_strAddress = e->m_strAddress;
    // Station, count and scale texts have so far reached just the members; this call brings them
    // into the edits.
    UpdateData(false);
}

void CBarGraphPage::OnSelChangeDirection(int index)
{
    CChartElement* e = ElementOfPage();
    if (!e || index < 0 || index > 3)
        return;
    const int direction = index + 1;
    if (direction != e->m_nDirection)
        SetModified();
    // TurnBar needs both the old and the new direction, so SetBarDirection must come after it.
    const chart::Box box = chart::TurnBar({e->m_x, e->m_y, e->m_width, e->m_height}, e->m_nDirection, direction);
    e->SetSize(box.width, box.height);
    e->SetPos(box.x, box.y);
    m_nWidth = box.width;
    m_nHeight = box.height;
    m_nX = box.x;
    m_nY = box.y;
    e->SetBarDirection(direction);
    UpdateData(false);
    RefreshCanvas();
}

void CBarGraphPage::ShowPairs()
{
    CChartElement* e = ElementOfPage();
    m_comboElement->clear();
    int selected = -1;
    for (const QByteArray& pair : chart::NeighbourPairs(Document().m_addressTable, e->m_strGroup)) {
        // The added comma makes the whole first name match: "D1," does not match the pair
        // "D10,D11".
        if (selected < 0 && pair.startsWith(e->m_strElement + ','))
            selected = m_comboElement->count();
        m_comboElement->addItem(platform::FromGbk(pair));
    }
    m_comboElement->setCurrentIndex(selected);
}

void CBarGraphPage::TakeRegisterCount(CChartElement& e, int old)
{
    bool accepted = true;
    // Pairs exist for 16-bit elements alone; with another width a typed 2 becomes 1.
    if (e.m_nDataWidth != 16) {
        m_nRegisterCount = 1;
    } else if (m_nRegisterCount == 2) {
        accepted = HasNeighbourOf(e.m_strElement, 2);
        if (accepted)
            ShowPairs();
        else
            m_nRegisterCount = old;
    }
    // The element still holds its previous count here, which is how leaving the pair list is
    // noticed; storing the new count first would hide it.
    if (accepted && m_nRegisterCount == 1 && e.m_nBarRegisterCount == 2)
        m_comboElement->SetOnly(platform::FromGbk(e.m_strElement));
    if (accepted)
        e.m_nBarRegisterCount = m_nRegisterCount;
}
