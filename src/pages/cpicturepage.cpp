/*
 * Shows a picture's editable position next to its read-only size: values go from the element into
 * members, and ShowValues puts those into the edits.
 */
#include "pages/cpicturepage.h"

#include "model/cpictureelement.h"
#include "platform/ui/taborder.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

CPicturePage::CPicturePage(IEditorContext& editor, QWidget* parent) : CPropertyDlg(editor, parent)
{
    setObjectName(QStringLiteral("139"));
    QGroupBox* frame = CreatePageFrame(QStringLiteral("图片属性"));
    frame->layout()->addWidget(CreatePositionGroup());

    auto* size = new QGroupBox(QStringLiteral("尺寸"), this);
    auto* grid = new QGridLayout(size);
    m_editWidth = NewEdit(1002);
    m_editHeight = NewEdit(1003);
    // Both edits are for show: ReadValues isn't overridden here, so their text doesn't go back
    // into m_nWidth or m_nHeight.
    m_editWidth->setEnabled(false);
    m_editHeight->setEnabled(false);
    // One width for both, the wider's.
    const QStringList sizes = {QString::number(kPanelWidth), QString::number(kPanelHeight)};
    FitEdit(m_editWidth, sizes);
    FitEdit(m_editHeight, sizes);
    AddLabelledRow(grid, 0, QStringLiteral("宽:"), m_editWidth);
    AddLabelledRow(grid, 1, QStringLiteral("高:"), m_editHeight);
    frame->layout()->addWidget(size);
    UpdateData(false);
    platform::SetReadingTabOrder(this);
}

CPictureElement* CPicturePage::ElementOfPage() const
{
    // The static cast relies on SetElement, whose dynamic_cast stores a picture or null.
    return static_cast<CPictureElement*>(m_pElement);
}

void CPicturePage::SetElement(CPanelElement* element)
{
    m_pElement = dynamic_cast<CPictureElement*>(element);
}

void CPicturePage::ShowValues()
{
    CPropertyDlg::ShowValues();
    ShowInt(m_editWidth, m_nWidth);
    ShowInt(m_editHeight, m_nHeight);
}

void CPicturePage::LoadFromElement()
{
    RefreshPosition();
    RefreshSize();
    UpdateData(false);
}

void CPicturePage::RefreshSize()
{
    // Updates the members only, so the caller must run UpdateData(false) to show them. Without an
    // element the last size stays.
    if (m_pElement) {
        m_nWidth = m_pElement->m_width;
        m_nHeight = m_pElement->m_height;
    }
}
