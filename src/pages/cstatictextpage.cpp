/*
 * Edits a static text element and keeps its width in step with its text. SetElement takes the
 * element and its text, LoadFromElement shows them, and the two handlers write changes back to the
 * element before redrawing the canvas. m_strText is the page's GBK copy, which must agree with
 * both the edit and the element once a handler is done.
 */
#include "pages/cstatictextpage.h"

#include "model/ctextelement.h"
#include "pages/valuetextrules.h"
#include "platform/gbk.h"
#include "platform/ui/gbkvalidator.h"
#include "platform/ui/taborder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

CStaticTextPage::CStaticTextPage(IEditorContext& editor, QWidget* parent) : CPropertyDlg(editor, parent)
{
    setObjectName(QStringLiteral("134"));
    QGroupBox* frame = CreatePageFrame(QStringLiteral("文本属性"));
    frame->layout()->addWidget(CreatePositionGroup());

    // Receives the addresses of both check box pointers to fill them, so it must run before the
    // connect on m_checkDouble below.
    frame->layout()->addWidget(CreateTextLookGroup(&m_checkDouble, &m_checkInverse));

    auto* text = new QGroupBox(QStringLiteral("文本"), this);
    auto* textLayout = new QHBoxLayout(text);
    textLayout->addWidget(new QLabel(QStringLiteral("文字串:"), text));
    textLayout->addWidget(m_editText = NewEdit(1002));
    platform::TakeGbkOnly(m_editText);
    frame->layout()->addWidget(text);

    OnEditChanged(m_editText, &CStaticTextPage::OnChangeText);
    connect(m_checkDouble, &QCheckBox::clicked, this, &CStaticTextPage::OnDoubleSize);
    UpdateData(false);
    platform::SetReadingTabOrder(this);
}

CTextElement* CStaticTextPage::ElementOfPage() const
{
    // The static cast relies on SetElement, which stores only what its dynamic_cast accepted.
    return static_cast<CTextElement*>(m_pElement);
}

void CStaticTextPage::SetElement(CPanelElement* element)
{
    auto* text = dynamic_cast<CTextElement*>(element);
    // An element of another type becomes null here, and loading and both handlers then do nothing.
    m_pElement = text;
    if (text)
        m_strText = text->GetText();
}

bool CStaticTextPage::ReadValues()
{
    // Read ahead of the base values, so the text is current even when the base read fails;
    // OnChangeText ignores that result.
    m_strText = platform::ToGbk(m_editText->text());
    return CPropertyDlg::ReadValues();
}

void CStaticTextPage::ShowValues()
{
    CPropertyDlg::ShowValues();
    const QString text = platform::FromGbk(m_strText);
    if (m_editText->text() != text)
        m_editText->setText(text);
}

void CStaticTextPage::LoadFromElement()
{
    CTextElement* e = ElementOfPage();
    if (!e)
        return;
    RefreshPosition();
    m_checkDouble->setChecked(e->IsDoubleSize());
    m_checkInverse->setChecked(e->IsInverse());
    UpdateData(false);
}

void CStaticTextPage::OnChangeText()
{
    CTextElement* e = ElementOfPage();
    if (!e)
        return;
    const QByteArray old = m_strText;
    UpdateData(true);
    const bool doubled = e->IsDoubleSize();
    // An overlong text is refused whole, not cut: the previous text returns to the edit and is
    // written to the element again.
    if (m_strText.size() > valuetext::TextLimit(doubled)) {
        m_strText = old;
        UpdateData(false);
    }
    e->SetText(m_strText);
    // Width counts GBK bytes, so a double-byte character counts twice: 6 bytes take 48 pixels, or
    // 96 in double size.
    e->SetSize(int(m_strText.size()) * (doubled ? 16 : 8), e->m_height);
    FitWidthIntoPanel();
    SetModified();
    RefreshCanvas();
}

void CStaticTextPage::OnDoubleSize()
{
    CTextElement* e = ElementOfPage();
    if (!e)
        return;
    const bool switched = SwitchTextDoubleSize(*e, m_checkDouble->isChecked(), [&] {
        // A cut never leaves half a double-byte character.
        const QByteArray text = platform::GbkLeft(e->GetText(), valuetext::TextLimit(true));
        // The cut text goes to the element, the page value and the edit together; otherwise the
        // next read would bring the longer text back.
        e->SetText(text);
        e->SetSize(int(text.size()) * 8, e->m_height);
        m_strText = text;
        UpdateData(false);
    });
    if (!switched)
        return;
    RefreshCanvas();
    SetModified();
}
