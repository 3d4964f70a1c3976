/*
 * Builds the controls shared by the bar and trend chart pages and carries user edits into the
 * chart element. The handlers for typed numbers read the controls into the page's members with
 * UpdateData(true), check them and write them to the element; refused input puts the earlier
 * members back. Type, group and name go through m_address, which is bound to the element's own
 * fields. The scales exist twice, as numbers in the element and as texts in the page. Format() and
 * Bits() derive the conversion between the two from the element's flags, data width and register
 * count, so the order in which handlers change these and rewrite the scales matters.
 */
#include "pages/cchartpage.h"

#include "model/cchartelement.h"
#include "model/czr24textdoc.h"
#include "platform/gbk.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/namedcontrol.h"
#include "platform/ui/textspinbutton.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using platform::FormatNumber;
using platform::FromGbk;
using platform::NumberTextValue;
using platform::ToGbk;

namespace {
const QList<int> kWordTypes = {61299, 61300};
} // namespace

CChartPage::CChartPage(IEditorContext& editor, QWidget* parent, chart::Kind kind, const QString& caption,
                       const Ids& ids)
    : CAddressPage(editor, parent), m_kind(kind)
{
    m_frame = CreatePageFrame(caption);

    auto* size = new QGroupBox(QStringLiteral("尺寸"), this);
    m_sizeGrid = new QGridLayout(size);
    m_editWidth = NewEdit(1040);
    m_editHeight = NewEdit(1041);
    m_spinWidth = NewSpin(1011, m_editWidth, 16, kPanelWidth);
    m_spinHeight = NewSpin(1012, m_editHeight, 16, kPanelHeight);
    AddLabelledRow(m_sizeGrid, 0, QStringLiteral("宽:"), m_editWidth, m_spinWidth);
    AddLabelledRow(m_sizeGrid, 1, QStringLiteral("高:"), m_editHeight, m_spinHeight);
    AddColumn(m_frame, {CreatePositionGroup(), size});

    auto* show = new QGroupBox(QStringLiteral("显示"), this);
    m_showGrid = new QGridLayout(show);
    m_editFull = NewEdit(1066);
    m_editZero = NewEdit(1067);
    m_spinFull = NewSpin(ids.fullSpin, m_editFull, 0, 2147483646);
    m_spinZero = NewSpin(ids.zeroSpin, m_editZero, 0, 2147483646);
    // The scale texts follow the element's number format and limits, so OnSpinScale does the
    // stepping on the DeltaPos signal.
    m_spinFull->SetAutoStep(false);
    m_spinZero->SetAutoStep(false);
    FitEdit(m_editFull, NumberLimitTexts(32));
    FitEdit(m_editZero, NumberLimitTexts(32));
    AddLabelledRow(m_showGrid, 0, QStringLiteral("满额度值:"), m_editFull, m_spinFull);
    AddLabelledRow(m_showGrid, 1, QStringLiteral("零额度值:"), m_editZero, m_spinZero);
    m_frame->layout()->addWidget(show);

    auto* reg = new QGroupBox(QStringLiteral("寄存器"), this);
    auto* grid = new QGridLayout(reg);
    m_editStation = NewEdit(ids.station);
    m_spinStation = NewSpin(ids.stationSpin, m_editStation, 1, 255);
    m_comboType = NewCombo(ids.type, kind == chart::Kind::kBar);
    m_editCount = NewEdit(ids.count);
    m_spinCount = NewSpin(ids.countSpin, m_editCount, 1, 2);
    m_comboGroup = NewNameCombo(ids.group);
    m_comboElement = NewNameCombo(1212, true);
    AddLabelledRow(grid, 0, QStringLiteral("局号:"), m_editStation, m_spinStation);
    grid->addWidget(new QLabel(QStringLiteral("类型:"), reg), 1, 0);
    grid->addWidget(m_comboType, 1, 1, 1, 2);
    AddLabelledRow(grid, 2, QStringLiteral("寄存器个数:"), m_editCount, m_spinCount);
    grid->addWidget(new QLabel(QStringLiteral("元件组名:"), reg), 3, 0);
    grid->addWidget(m_comboGroup, 3, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("元件名称:"), reg), 4, 0);
    grid->addWidget(m_comboElement, 4, 1, 1, 2);
    m_frame->layout()->addWidget(reg);

    auto* mode = new QGroupBox(QStringLiteral("模式"), this);
    auto* modeBox = new QVBoxLayout(mode);
    m_radioHex = new QRadioButton(QStringLiteral("HEX/BCD"), this);
    platform::Named(m_radioHex, ids.hex);
    m_radioDecimal = new QRadioButton(QStringLiteral("十进制"), this);
    platform::Named(m_radioDecimal, ids.decimal);
    // Qt does not let the checked button of an auto-exclusive group be cleared directly.
    // ShowValues sets both buttons from m_nFormat and must be able to clear both when it is -1.
    m_radioHex->setAutoExclusive(false);
    m_radioDecimal->setAutoExclusive(false);
    m_checkSigned = NewCheck(ids.sign, QStringLiteral("有符号数"));
    modeBox->addWidget(m_radioHex);
    modeBox->addWidget(m_radioDecimal);
    modeBox->addWidget(m_checkSigned);
    m_modeColumn = AddColumn(m_frame, {mode});

    AddressTriple::Rules rules;
    rules.nameWidths = {16, 32};
    m_address = std::make_unique<AddressTriple>(editor, m_comboType, m_comboGroup, m_comboElement, rules);

    OnEditChanged(m_editWidth, &CChartPage::OnChangeWidth);
    OnEditChanged(m_editHeight, &CChartPage::OnChangeHeight);
    // A refused width restores the member, but OnChangeWidth leaves the text alone so that typing
    // can go on. When editing ends, the number in force replaces that text.
    connect(m_editWidth, &QLineEdit::editingFinished, this, [this] { UpdateData(false); });
    connect(m_editHeight, &QLineEdit::editingFinished, this, [this] { UpdateData(false); });
    OnEditChanged(m_editStation, &CChartPage::OnChangeStation);
    OnEditChanged(m_editCount, &CChartPage::OnChangeRegisterCount);
    // textChanged also fires for the setText calls in ShowValues. Without this test, showing a
    // scale would be handled as if the user had typed it.
    connect(m_editFull, &QLineEdit::textChanged, this, [this] {
        if (!IsShowingValues())
            OnChangeScale(true);
    });
    connect(m_editZero, &QLineEdit::textChanged, this, [this] {
        if (!IsShowingValues())
            OnChangeScale(false);
    });
    connect(m_spinFull, &platform::TextSpinButton::DeltaPos, this, [this](int d) { OnSpinScale(true, d); });
    connect(m_spinZero, &platform::TextSpinButton::DeltaPos, this, [this](int d) { OnSpinScale(false, d); });
    // activated and clicked come from the user, not from setCurrentIndex or setChecked, so loading
    // an element into these controls does not run the handlers that change it.
    connect(m_comboType, qOverload<int>(&QComboBox::activated), this, &CChartPage::OnSelChangeType);
    connect(m_comboGroup, qOverload<int>(&QComboBox::activated), this, &CChartPage::OnSelChangeGroup);
    connect(m_radioHex, &QRadioButton::clicked, this, &CChartPage::OnHex);
    connect(m_radioDecimal, &QRadioButton::clicked, this, &CChartPage::OnDecimal);
    connect(m_checkSigned, &QCheckBox::clicked, this, &CChartPage::OnSigned);
    connect(m_comboElement, &platform::EventComboBox::DropDown, this, &CChartPage::OnDropDownElement);
    connect(m_comboElement, &platform::EventComboBox::CloseUp, this, [this] {
        m_bListOpenedByTyping = false;
        m_address->OnCloseUpElement();
    });
    connect(m_comboElement, &platform::EventComboBox::SelChange, this, &CChartPage::OnSelChangeElement);
    connect(m_comboElement, &platform::EventComboBox::KillFocus, this, [this] { m_address->OnKillFocusElement(); });
    connect(m_comboElement, &platform::EventComboBox::EditChange, this, [this](const QString& text) {
        if (!m_comboElement->view()->isVisible())
            m_bListOpenedByTyping = true;
        m_address->OnEditChangeElement(text);
    });
}

CChartElement* CChartPage::ElementOfPage() const
{
    // The cast relies on SetElement, which stores either a CChartElement or null.
    return static_cast<CChartElement*>(m_pElement);
}

void CChartPage::SetElement(CPanelElement* element)
{
    auto* chart = dynamic_cast<CChartElement*>(element);
    // A chart of the other kind counts as no element, just like an element of another class; the
    // triple is then bound to empty fields.
    if (chart && bool(chart->IsTrend()) != (m_kind == chart::Kind::kTrend))
        chart = nullptr;
    m_pElement = chart;
    // The triple receives pointers into the element, so they are valid no longer than the element
    // lives; a new element needs a new Bind.
    m_address->Bind(
        chart ? AddressFields{&chart->m_strType, &chart->m_strGroup, &chart->m_strElement, &chart->m_nDataWidth}
              : AddressFields{});
}

int& CChartPage::ElementCount() const
{
    // There is no null test here, and callers check ElementOfPage() first. The result is a
    // reference, so assigning to ElementCount() changes the element.
    CChartElement* e = ElementOfPage();
    return m_kind == chart::Kind::kTrend ? e->m_nTrendRegisterCount : e->m_nBarRegisterCount;
}

int CChartPage::Bits() const
{
    CChartElement* e = ElementOfPage();
    // The width of a scale depends on the register count as well as on the data width, so a change
    // of either can make the present scales unfit.
    return e ? platform::NumberBits(e->m_nDataWidth, ElementCount()) : 16;
}

platform::NumberFormat CChartPage::Format() const
{
    CChartElement* e = ElementOfPage();
    return e ? chart::ScaleFormat(e->m_bHex, e->m_bSigned) : platform::kUnsignedNumber;
}

// Needs an element, and its flags must already be the new ones because Format() reads them. It
// fills the members alone; the caller shows them with UpdateData(false).
void CChartPage::LoadScaleTexts()
{
    CChartElement* e = ElementOfPage();
    const int bits = Bits();
    m_strFullScale = FormatNumber(chart::ReadScale(e->m_nFullScale, e->m_bSigned, bits), Format(), bits);
    m_strZeroScale = FormatNumber(chart::ReadScale(e->m_nZeroScale, e->m_bSigned, bits), Format(), bits);
}

chart::Scales CChartPage::TextScales() const
{
    // The texts are read in the element's present format, so this must run before a format flag
    // changes, while texts and flags still agree.
    return {NumberTextValue(m_strZeroScale, Format()), NumberTextValue(m_strFullScale, Format())};
}

void CChartPage::StoreScales(const chart::Scales& s, const chart::Scales* before)
{
    CChartElement* e = ElementOfPage();
    // The casts keep the low 32 bits: an unsigned 4294967295 is stored as -1. ReadScale is given
    // the signed flag and the width to read the field again.
    e->m_nZeroScale = qint32(quint32(s.zero));
    e->m_nFullScale = qint32(quint32(s.full));
    if (!before || s.zero != before->zero)
        m_strZeroScale = FormatNumber(s.zero, Format(), Bits());
    if (!before || s.full != before->full)
        m_strFullScale = FormatNumber(s.full, Format(), Bits());
    ScalesChanged();
}

void CChartPage::FitScalesToWidth()
{
    // Callers change the data width or count first, so Bits() already gives the new width, while
    // the texts still hold the values from before.
    const chart::Scales before = TextScales();
    const chart::Scales after = chart::FitScales(before, Format(), Bits());
    if (!(after == before))
        StoreScales(after, &before);
}

bool CChartPage::ReadValues()
{
    // Reading stops at the first failure, and members read before it keep their new values. With a
    // good width and an unreadable height, m_nWidth has already changed when false is returned, so
    // handlers save what they may have to restore.
    if (!CPropertyDlg::ReadValues() || !ReadInt(m_editWidth, m_nWidth) || !ReadInt(m_editHeight, m_nHeight) ||
        !ReadInt(m_editStation, m_nStation, 1, 255))
        return false;
    // A bar takes 1 or 2 registers; for a trend chart any integer passes here and
    // TakeRegisterCount decides about it.
    if (m_kind == chart::Kind::kBar ? !ReadInt(m_editCount, m_nRegisterCount, 1, 2)
                                    : !ReadInt(m_editCount, m_nRegisterCount))
        return false;
    m_strFullScale = ToGbk(m_editFull->text());
    m_strZeroScale = ToGbk(m_editZero->text());
    m_nFormat = m_radioHex->isChecked() ? 0 : m_radioDecimal->isChecked() ? 1 : -1;
    return true;
}

void CChartPage::ShowValues()
{
    CPropertyDlg::ShowValues();
    ShowInt(m_editWidth, m_nWidth);
    ShowInt(m_editHeight, m_nHeight);
    ShowInt(m_editStation, m_nStation);
    ShowInt(m_editCount, m_nRegisterCount);
    // setText moves the cursor to the end and drops the selection, so an edit that already shows
    // the right text is left alone while the user types in it.
    if (m_editFull->text() != FromGbk(m_strFullScale))
        m_editFull->setText(FromGbk(m_strFullScale));
    if (m_editZero->text() != FromGbk(m_strZeroScale))
        m_editZero->setText(FromGbk(m_strZeroScale));
    m_radioHex->setChecked(m_nFormat == 0);
    m_radioDecimal->setChecked(m_nFormat == 1);
}

void CChartPage::ChangePositionAndRepaint(bool xAxis)
{
    if (m_pElement)
        SetModified();
    CPropertyDlg::ChangePositionAndRepaint(xAxis);
}

void CChartPage::ResetAddressCombos(int width)
{
    m_address->Reset(width, kWordTypes);
}

void CChartPage::LoadAddressCombos()
{
    m_address->Load(kWordTypes);
}

void CChartPage::OnChangeWidth()
{
    CChartElement* e = ElementOfPage();
    if (!e)
        return;
    SetModified();
    // UpdateData(true) reads both sides, so both are saved and put back, although just one was
    // edited.
    const int width = m_nWidth, height = m_nHeight;
    if (UpdateData(true) && chart::SideFits(m_nX, m_nWidth, kPanelWidth)) {
        // The height comes from the element and not from m_nHeight, so this handler changes the
        // width alone.
        e->SetSize(m_nWidth, e->m_height);
        RefreshCanvas();
    } else {
        m_nWidth = width;
        m_nHeight = height;
    }
}

void CChartPage::OnChangeHeight()
{
    CChartElement* e = ElementOfPage();
    if (!e)
        return;
    SetModified();
    const int width = m_nWidth, height = m_nHeight;
    if (UpdateData(true) && chart::SideFits(m_nY, m_nHeight, kPanelHeight)) {
        e->SetSize(e->m_width, m_nHeight);
        RefreshCanvas();
    } else {
        m_nWidth = width;
        m_nHeight = height;
    }
}

void CChartPage::OnSelChangeType()
{
    CChartElement* e = ElementOfPage();
    if (!e)
        return;
    if (m_address->OnSelChangeType()) {
        // A 32-bit element uses one register. The count in the element and the one in the page
        // change together, so that the next UpdateData(false) shows 1.
        if (e->m_nDataWidth == 32)
            ElementCount() = m_nRegisterCount = 1;
        if (m_kind == chart::Kind::kTrend)
            m_strAddress = e->m_strAddress = "0";
    }
    if (ElementCount() == 1)
        FitScalesToWidth();
    if (m_kind == chart::Kind::kTrend)
        ScalesChanged();
    UpdateData(false);
    RefreshCanvas();
}

void CChartPage::OnChangeRegisterCount()
{
    CChartElement* e = ElementOfPage();
    if (!e)
        return;
    const int old = m_nRegisterCount;
    if (!UpdateData(true)) {
        m_nRegisterCount = old;
    } else {
        SetModified();
        // The count may come back changed. If 2 is typed for a bar whose element has no neighbour,
        // m_nRegisterCount returns to the old 1 and the UpdateData(false) below puts 1 into the
        // edit.
        TakeRegisterCount(*e, old);
    }
    if (e->m_nDataWidth == 16)
        FitScalesToWidth();
    UpdateData(false);
    RefreshCanvas();
    ScalesChanged();
}

void CChartPage::OnSelChangeGroup()
{
    CChartElement* e = ElementOfPage();
    if (!e)
        return;
    if (m_address->OnSelChangeGroup()) {
        m_strAddress = e->m_strAddress = "0";
        ElementCount() = m_nRegisterCount = 1;
        // OnChangeRegisterCount reads the count from the edit, so the 1 has to be shown first;
        // otherwise an old 2 would be read back and applied to the new group.
        UpdateData(false);
        OnChangeRegisterCount();
        SetModified();
    }
}

void CChartPage::OnHex()
{
    CChartElement* e = ElementOfPage();
    if (!e)
        return;
    if (!e->m_bHex)
        SetModified();
    m_nFormat = 0;
    m_checkSigned->setChecked(false);
    m_checkSigned->setEnabled(false);
    const int bits = Bits();
    // The stored numbers are read with the old signed flag, so this must come before the flag is
    // cleared.
    const chart::Scales now{chart::ReadScale(e->m_nZeroScale, e->m_bSigned, bits),
                            chart::ReadScale(e->m_nFullScale, e->m_bSigned, bits)};
    const chart::Scales s = chart::ScalesOnHex(now, e->m_bSigned, bits, m_kind);
    e->m_bSigned = 0;
    e->m_bHex = 1;
    // Both flags are set by now because Format() uses them to write the texts. No earlier values
    // are passed, so both texts are rewritten: a number that stays the same can still look
    // different in the new format.
    StoreScales(s);
    UpdateData(false);
    RefreshCanvas();
}

void CChartPage::OnDecimal()
{
    CChartElement* e = ElementOfPage();
    if (!e)
        return;
    if (e->m_bHex)
        SetModified();
    m_checkSigned->setEnabled(true);
    e->m_bHex = 0;
    m_nFormat = 1;
    // The stored numbers stay as they are; clearing m_bHex first makes Format() write them as
    // decimal texts.
    LoadScaleTexts();
    UpdateData(false);
}

void CChartPage::OnSigned()
{
    CChartElement* e = ElementOfPage();
    if (!e)
        return;
    const bool on = m_checkSigned->isChecked();
    const int bits = Bits();
    const chart::Scales now{chart::ReadScale(e->m_nZeroScale, e->m_bSigned, bits),
                            chart::ReadScale(e->m_nFullScale, e->m_bSigned, bits)};
    const chart::Scales s = chart::ScalesOnSigned(now, on, bits, m_kind);
    e->m_bSigned = on;
    // The new flag is already in the element, so changed values are written in the new format.
    // Passing `now` leaves the text of an unchanged value as typed.
    StoreScales(s, &now);
    UpdateData(false);
    SetModified();
    UpdateData(true);
    RefreshCanvas();
}

void CChartPage::OnChangeScale(bool full)
{
    QLineEdit* edit = full ? m_editFull : m_editZero;
    QByteArray& text = full ? m_strFullScale : m_strZeroScale;
    const QByteArray before = text;
    // This may run before the element test, since Format() and Bits() have fallbacks for a page
    // without an element. Upper case is applied for the check, so hex digits may be typed in
    // either case.
    const bool valid = platform::IsValidNumberText(ToGbk(edit->text()).toUpper(), Format(), Bits());
    CChartElement* e = ElementOfPage();
    if (!e)
        return;
    const bool bar = m_kind == chart::Kind::kBar;
    // A bar's full scale marks the project modified before the read, the other scales after a
    // successful one.
    if (bar && full)
        SetModified();
    const bool read = UpdateData(true);
    if (read && !(bar && full))
        SetModified();
    if (read && valid) {
        // The read stored the text as typed, so "ff" becomes "FF" in the member here; the edit
        // follows the next time values are shown.
        text = text.toUpper();
        const qint32 stored = platform::StoredNumber(text, Format());
        (full ? e->m_nFullScale : e->m_nZeroScale) = stored;
        if (!bar)
            ScalesChanged();
        RefreshCanvas();
        return;
    }
    // The read may have put the refused text into the member. The earlier text returns to member
    // and edit, so typing "12x" in decimal leaves "12" with the cursor at its end.
    text = before;
    UpdateData(false);
    edit->setCursorPosition(edit->text().size());
    RefreshCanvas();
}

void CChartPage::OnSpinScale(bool full, int delta)
{
    CChartElement* e = ElementOfPage();
    QByteArray& text = full ? m_strFullScale : m_strZeroScale;
    if (e) {
        const platform::NumberFormat format = Format();
        qint64 v = NumberTextValue(text, format);
        qint64 lo = platform::NumberMin(format, Bits());
        qint64 hi = platform::NumberMax(format, Bits());
        // A bar's zero scale must not pass its full scale: with zero at 10 and full at 50, the
        // full scale steps no lower than 10 and the zero scale no higher than 50. A trend chart
        // has just the limits of the number format.
        if (m_kind == chart::Kind::kBar) {
            if (full)
                lo = NumberTextValue(m_strZeroScale, format);
            else
                hi = NumberTextValue(m_strFullScale, format);
        }
        if (chart::StepScale(v, delta, format, Bits(), lo, hi)) {
            text = FormatNumber(v, format, Bits());
            UpdateData(false);
        }
    }
    // Showing the stepped text does not run the edit's handler, so the new value is stored in the
    // element by this call.
    OnChangeScale(full);
}

QByteArray CChartPage::NameOfEntry(const QString& entry) const
{
    const QByteArray text = ToGbk(entry);
    // A pair such as "D0,D1" gives "D0"; an entry without a comma is the name itself.
    const int comma = text.indexOf(',');
    return comma < 0 ? text : text.left(comma);
}

bool CChartPage::HasNeighbourOf(const QByteArray& name, int maxStep) const
{
    const AddressTable& table = Document().m_addressTable;
    const QByteArray& group = ElementOfPage()->m_strGroup;
    return chart::HasNeighbour(table, group, AddressOfElement(table, group, name), maxStep);
}

bool CChartPage::NameAllowed(const QByteArray& name, int maxStep) const
{
    if (!ElementOfPage() || ElementCount() != 2)
        return true;
    return HasNeighbourOf(name, maxStep);
}

void CChartPage::OnDropDownElement()
{
    CChartElement* e = ElementOfPage();
    // Pairs are listed for a bar with two registers; in the other cases the triple fills the list
    // with single names.
    if (!e || m_kind == chart::Kind::kTrend || ElementCount() != 2) {
        m_address->OnDropDownElement();
        return;
    }
    m_comboElement->clear();
    const QList<QByteArray> pairs = chart::NeighbourPairs(Document().m_addressTable, e->m_strGroup);
    int selected = -1;
    for (const QByteArray& pair : pairs) {
        if (selected < 0 && NameOfEntry(FromGbk(pair)) == e->m_strElement)
            selected = m_comboElement->count();
        m_comboElement->addItem(FromGbk(pair));
    }
    // If the element's name begins no pair, the index stays -1 and nothing is selected.
    m_comboElement->setCurrentIndex(selected);
}

void CChartPage::OnSelChangeElement(bool listOpen)
{
    CChartElement* e = ElementOfPage();
    // Without a selected row or with a single register there is no pair to take apart, so the
    // triple handles the change.
    if (!e || ElementCount() != 2 || m_comboElement->currentIndex() < 0) {
        m_address->OnSelChangeElement(listOpen);
        return;
    }
    // Moving through the open list changes nothing yet; the element takes a name once the list is
    // closed.
    if (listOpen)
        return;
    const QString entry = m_comboElement->SelectedText();
    const QByteArray name = NameOfEntry(entry);
    // The bar's 2 matches the step used in its TakeRegisterCount; if the two differed, a name
    // accepted there could be refused here.
    const int maxStep = m_kind == chart::Kind::kBar ? 2 : 1;
    if (NameAllowed(name, maxStep)) {
        e->m_strElement = name;
        SetModified();
    } else {
        // A refused entry leaves the element as it was, and the combo shows the element's own name
        // again.
        m_comboElement->SetOnly(FromGbk(e->m_strElement));
    }
}

void CChartPage::LoadFormat()
{
    CChartElement* e = ElementOfPage();
    if (e->m_bHex) {
        // Hex has no sign, so the box is cleared and locked as in OnHex. m_nFormat reaches the
        // radio buttons with the caller's next UpdateData(false).
        m_checkSigned->setChecked(false);
        m_checkSigned->setEnabled(false);
        m_nFormat = 0;
    } else {
        m_nFormat = 1;
        m_checkSigned->setEnabled(true);
        m_checkSigned->setChecked(e->m_bSigned);
    }
}
