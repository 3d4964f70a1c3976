/*
 * Lets the user edit one dynamic text element: its look, number format, station, address and the
 * rows that pair a value with a text. A control's signal reaches a handler, which writes straight
 * into the element returned by ElementOfPage(), then refreshes the list or the canvas; loading
 * runs the other way, from element to controls. The list holds texts as shown, the element's
 * entries hold the stored values, and the list's m_nDisplayMode decides how one is turned into the
 * other, so handlers set the mode before they redraw cells. The type, group and name combos are
 * left to AddressTriple, which works on the element's own fields. The page can exist with no
 * element bound, so handlers test for one first.
 */
#include "pages/cdynamictextpage.h"

#include "model/addresstable.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"
#include "pages/cvaluetextcelledit.h"
#include "pages/valuetextrules.h"
#include "platform/gbk.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"
#include "res/stringtable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace valuetext;

namespace {
// String table ids of the types offered here; the function key page pairs 61298 with width 0 and
// 61299 with width 16. Reset and load pass the same list, so both offer the same choice.
const QList<int> kTypes = {61298, 61299};

// The page's list asks for no more than its least width: the room of the
// page goes to the names beside it first, what they leave to the list.
class PageList : public CValueTextListCtrl {
public:
    using CValueTextListCtrl::CValueTextListCtrl;
    // Only the width hint is lowered. The height stays the base list's, so the rows keep their
    // usual room.
    QSize sizeHint() const override
    {
        return QSize(minimumSizeHint().width(), CValueTextListCtrl::sizeHint().height());
    }
};
} // namespace

// Controls come first because AddressTriple and the connections take pointers to them. The
// starting state is set last, once the list has its columns and its entry source.
CDynamicTextPage::CDynamicTextPage(IEditorContext& editor, QWidget* parent) : CAddressPage(editor, parent)
{
    setObjectName(QStringLiteral("135"));
    QGroupBox* frame = CreatePageFrame(QStringLiteral("动态文本属性"));
    frame->layout()->addWidget(CreatePositionGroup());

    QGroupBox* look = CreateTextLookGroup(&m_checkDouble, &m_checkInverse);

    auto* mode = new QGroupBox(QStringLiteral("模式"), this);
    auto* modeLayout = new QVBoxLayout(mode);
    m_radioHex = new QRadioButton(QStringLiteral("HEX/BCD"), mode);
    m_radioHex->setObjectName(QStringLiteral("1017"));
    m_radioDecimal = new QRadioButton(QStringLiteral("十进制"), mode);
    m_radioDecimal->setObjectName(QStringLiteral("1018"));
    // The ids equal the values of m_nFormat, 0 for HEX/BCD and 1 for decimal; ReadValues asks the
    // radio button itself, not the group.
    auto* radios = new QButtonGroup(this);
    radios->addButton(m_radioHex, 0);
    radios->addButton(m_radioDecimal, 1);
    modeLayout->addWidget(m_radioHex);
    modeLayout->addWidget(m_radioDecimal);
    modeLayout->addWidget(m_checkSigned = NewCheck(1022, QStringLiteral("有符号数")));

    AddColumn(frame, {look, mode});

    auto* coil = new QGroupBox(QStringLiteral("线圈"), this);
    auto* grid = new QGridLayout(coil);
    m_editStation = NewEdit(1002);
    m_comboType = NewCombo(1013);
    platform::EventComboBox* group = NewNameCombo(1021);
    platform::EventComboBox* element = NewNameCombo(1212, true);
    // The range 1 to 255 is the one ReadValues enforces on typed text; change both together.
    m_spinStation = NewSpin(1011, m_editStation, 1, 255);
    AddAddressRows(grid, m_comboType, group, element);
    frame->layout()->addWidget(coil);

    auto* texts = new QGroupBox(QStringLiteral("显示文本"), this);
    m_list = new PageList(QStringLiteral("Some Text"), texts);
    (new QVBoxLayout(texts))->addWidget(m_list);
    frame->layout()->addWidget(texts);

    AddressTriple::Rules rules;
    rules.protocolWarning = false;
    rules.nameWidths = {0, 16};
    m_address = std::make_unique<AddressTriple>(editor, m_comboType, group, element, rules);

    // Qt emits clicked and activated for user actions, not for setChecked or setCurrentIndex, so
    // loading an element does not run these handlers.
    connect(m_checkDouble, &QCheckBox::clicked, this, &CDynamicTextPage::OnDoubleSize);
    connect(m_radioHex, &QRadioButton::clicked, this, &CDynamicTextPage::OnHexBcd);
    connect(m_radioDecimal, &QRadioButton::clicked, this, &CDynamicTextPage::OnDecimal);
    connect(m_checkSigned, &QCheckBox::clicked, this, &CDynamicTextPage::OnSigned);
    OnEditChanged(m_editStation, &CDynamicTextPage::OnChangeStation);
    connect(m_comboType, qOverload<int>(&QComboBox::activated), this, &CDynamicTextPage::OnSelChangeType);
    connect(group, qOverload<int>(&QComboBox::activated), this, &CDynamicTextPage::OnSelChangeGroup);
    connect(element, &platform::EventComboBox::DropDown, this, [this] { m_address->OnDropDownElement(); });
    connect(element, &platform::EventComboBox::KillFocus, this, [this] { m_address->OnKillFocusElement(); });
    // The list can close with the name unchanged. The name is compared before and after, because a
    // matching preset replaces the entries and would overwrite texts the user has edited since.
    connect(element, &platform::EventComboBox::CloseUp, this, [this] {
        CTextElement* e = ElementOfPage();
        const QByteArray before = e ? e->m_strElement : QByteArray();
        m_address->OnCloseUpElement();
        if (e && e->m_strElement != before)
            ApplyPresetDynText();
    });
    // AddressTriple goes first: the preset lookup reads the group and name that it keeps up to
    // date in the element.
    connect(element, &platform::EventComboBox::SelChange, this, [this](bool open) {
        m_address->OnSelChangeElement(open);
        if (ElementOfPage())
            SetModified();
        ApplyPresetDynText();
    });
    connect(element, &platform::EventComboBox::EditChange, this,
            [this](const QString& text) { m_address->OnEditChangeElement(text); });
    connect(m_list, &CValueTextListCtrl::Pressed, this, &CDynamicTextPage::OnListPressed);
    connect(m_list, &CValueTextListCtrl::CellChanged, this, &CDynamicTextPage::OnCellChanged);

    // Dialog initialisation.
    m_list->SetUpColumns();
    m_list->m_nDisplayMode = kUnsignedMode;
    // The list reaches the entries through the ValueTextEntries interface, which this page answers
    // from whatever element is bound at that moment.
    m_list->SetEntries(this);
    m_nFormat = 1;
    UpdateData(false);
    platform::SetReadingTabOrder(this);
}

// The plain cast is enough because SetElement stores only what its dynamic_cast accepted; no
// element stays null.
CTextElement* CDynamicTextPage::ElementOfPage() const
{
    return static_cast<CTextElement*>(m_pElement);
}

// A static text or another kind of element counts as none, and the address triple is then bound to
// empty fields. Otherwise it holds pointers into the element, so the page must be given another
// element, or none, before this one is destroyed.
void CDynamicTextPage::SetElement(CPanelElement* element)
{
    auto* text = dynamic_cast<CTextElement*>(element);
    if (text && !text->IsDynamic())
        text = nullptr;
    m_pElement = text;
    m_address->Bind(text ? AddressFields{&text->m_strType, &text->m_strGroup, &text->m_strElement, &text->m_nDataWidth}
                         : AddressFields{});
}

// The format is taken before the station is checked, so m_nFormat is current even when the station
// text is refused. A refused station also skips the base class's reading.
bool CDynamicTextPage::ReadValues()
{
    m_nFormat = m_radioHex->isChecked() ? 0 : 1;
    return ReadInt(m_editStation, m_nStation, 1, 255) && CPropertyDlg::ReadValues();
}

void CDynamicTextPage::ShowValues()
{
    CPropertyDlg::ShowValues();
    m_radioHex->setChecked(m_nFormat == 0);
    m_radioDecimal->setChecked(m_nFormat != 0);
    ShowInt(m_editStation, m_nStation);
}

void CDynamicTextPage::LoadFromElement()
{
    CTextElement* e = ElementOfPage();
    if (!e)
        return;
    m_checkDouble->setChecked(e->IsDoubleSize());
    RefreshPosition();
    m_checkInverse->setChecked(e->IsInverse());
    LoadFormat();
    FillValueList();
    LoadAddressCombos();
    // LoadFormat and LoadAddressCombos each call UpdateData(false) while m_nStation still has its
    // earlier value; the call after this line brings the element's station onto the page.
    m_nStation = e->m_nStation;
    UpdateData(false);
}

void CDynamicTextPage::LoadFormat()
{
    const CTextElement* e = ElementOfPage();
    if (!e)
        return;
    m_nFormat = e->IsHexFormat() ? 0 : 1;
    m_checkSigned->setEnabled(!e->IsHexFormat());
    // HEX/BCD has no sign, so a HEX element shows the box clear and disabled whatever its signed
    // flag says.
    m_checkSigned->setChecked(!e->IsHexFormat() && e->IsSigned());
    m_list->m_nDisplayMode = ModeOfElement(*e);
    UpdateData(false);
}

void CDynamicTextPage::ResetAddressCombos(int width)
{
    // A width other than 0 counts as 16, since a word is the widest element this page can bind.
    m_address->Reset(width == 0 ? 0 : 16, kTypes);
}

// The default text goes into the list cell, not into the element. It reaches the entries when
// OnListPressed stores the pressed cell's text or OnSelChangeType builds bit entries from the
// first two rows.
void CDynamicTextPage::PrepareNewElement()
{
    m_list->SetCellText(0, 2, platform::LoadStringGbk(61359));
    m_list->m_nDisplayMode = kUnsignedMode;
}

void CDynamicTextPage::LoadAddressCombos()
{
    CTextElement* e = ElementOfPage();
    if (!e)
        return;
    m_address->Load(kTypes);
    FollowWidth(e->m_nDataWidth == 0);
    UpdateData(false);
}

void CDynamicTextPage::FollowWidth(bool bit)
{
    m_list->m_nBitElement = bit ? 1 : 0;
    m_list->SetBitMode(bit ? 1 : 0);
}

void CDynamicTextPage::FillValueList()
{
    const CTextElement* e = ElementOfPage();
    // Clearing and refilling can move the scroll position, so it is read first and put back at the
    // end.
    const int top = m_list->verticalScrollBar()->value();
    m_list->ClearRows();
    if (e) {
        const int mode = ModeOfElement(*e);
        // The list has kRows rows. Entries beyond them stay in the element but are not shown.
        for (int j = 0; j < e->GetEntryCount() && j < kRows; ++j) {
            m_list->SetCellText(j, 1, ShowValue(e->GetEntryValue(j), mode));
            m_list->SetCellText(j, 2, e->GetEntryText(j));
        }
    }
    m_list->verticalScrollBar()->setValue(top);
}

// Unlike FillValueList this leaves the text column and the scroll alone, and it uses the list's
// current mode instead of asking the element. Callers therefore set m_nDisplayMode first.
void CDynamicTextPage::ShowValueCells()
{
    const CTextElement* e = ElementOfPage();
    if (!e)
        return;
    for (int j = 0; j < e->GetEntryCount() && j < kRows; ++j)
        m_list->SetCellText(j, 1, ShowValue(e->GetEntryValue(j), m_list->m_nDisplayMode));
}

int CDynamicTextPage::EntryCount() const
{
    const CTextElement* e = ElementOfPage();
    return e ? e->GetEntryCount() : 0;
}

// Only grows: with one entry and a count of 3 it appends two empty ones, and with a smaller count
// it does nothing.
void CDynamicTextPage::EnsureEntries(int count)
{
    CTextElement* e = ElementOfPage();
    if (!e)
        return;
    while (e->GetEntryCount() < count)
        e->AddEntry(QByteArray(), QByteArray());
}

void CDynamicTextPage::SetEntryValue(int row, const QByteArray& value)
{
    CTextElement* e = ElementOfPage();
    // SetEntry replaces text and value together, so the present text is read back and passed
    // along. Rows without an entry are ignored.
    if (e && row >= 0 && row < e->GetEntryCount())
        e->SetEntry(row, e->GetEntryText(row), value);
}

void CDynamicTextPage::ApplyPresetDynText()
{
    CTextElement* e = ElementOfPage();
    if (!e)
        return;
    const CZR24TextDoc& doc = Document();
    // Presets are keyed by address and bit, while the element stores a name, so the name is
    // resolved through the address table first.
    const int address = AddressOfElement(doc.m_addressTable, e->m_strGroup, e->m_strElement);
    const int bit = BitOfElement(doc.m_addressTable, e->m_strGroup, e->m_strElement);
    const PresetDynText* match = nullptr;
    for (const PresetDynText& preset : doc.m_presetDynTexts)
        if (preset.address == address && preset.bit == bit && preset.group == e->m_strGroup)
            match = &preset;
    // Without a match the entries and size stay as they are, but the clamp, refill and repaint
    // below still run. The combo handlers rely on that for their refresh.
    if (match) {
        ApplyPresetEntries(*e, *match);
        e->SetSize(WidthOfEntries(*e), e->IsDoubleSize() ? 32 : 16);
    }
    ClampIntoPanel();
    FillValueList();
    RefreshCanvas();
}

// ---- The list ---------------------------------------------------------------

void CDynamicTextPage::OnListPressed(const QPoint& point)
{
    CTextElement* e = ElementOfPage();
    int c = 0;
    const int r = m_list->HitTestCell(point, &c);
    if (!e || r < 0 || c == 0)
        return;
    // Counted before EnsureEntries can add rows, so r < n further down means the row had an entry
    // before this press.
    const int n = e->GetEntryCount();
    const bool bit = e->m_nDataWidth == 0;
    // A bit element edits the texts of rows 0 and 1 only.
    if (bit && (r > 1 || c == 1))
        return;
    // Entries must exist up to the pressed row before typing starts: with two entries, a press on
    // row 4 adds rows 2, 3 and 4, all empty.
    if (!bit && c == 1)
        EnsureEntries(r + 1);

    if (c == 2) {
        const QByteArray t = m_list->CellText(r, 2);
        // A text only for a row that has a value.
        if (!bit && m_list->CellText(r, 1).isEmpty())
            return;
        if (r >= n) {
            EnsureEntries(r + 1);
            // A bit element's row r stands for the value r.
            if (bit && m_list->CellText(r, 1).isEmpty()) {
                const QByteArray value = QByteArray::number(r);
                m_list->SetCellText(r, 1, ShowValue(value, m_list->m_nDisplayMode));
                e->SetEntry(r, e->GetEntryText(r), value);
            }
        }
        // The cell's text is copied into the entry, since it may so far exist in the list alone,
        // as a new element's default text does.
        e->SetEntry(r, t, e->GetEntryValue(r));
        e->SetCurrentEntry(r);
        RefreshCanvas();
    } else {
        // The value cell's stored value is what a refused keystroke restores.
        m_list->m_strLastValue = r < n ? e->GetEntryValue(r) : QByteArray();
    }

    // While two rows share a value no other cell opens: taking the focus
    // closes the open editor, which reports the pair.
    if (m_list->OpenEditor() && !bit && m_list->HasDuplicateValue()) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    m_list->EditCell(r, c);
}

// Runs for every keystroke. An accepted text is written to the element, then the width, the
// modified mark and the canvas follow; a refused one is replaced in the editor by the stored text,
// and the early return leaves the element unmarked. The editor may be null, so each PutBack is
// guarded.
void CDynamicTextPage::OnCellChanged(int row, int column, const QByteArray& text)
{
    CTextElement* e = ElementOfPage();
    CValueTextCellEdit* editor = m_list->OpenEditor();
    if (!e || row < 0)
        return;
    const int n = e->GetEntryCount();
    if (column == 2) {
        const QByteArray stored = row < n ? e->GetEntryText(row) : QByteArray();
        // The size is in bytes, and a Chinese character takes two in GBK. Double size has its own
        // limit.
        if (text.size() > TextLimit(e->IsDoubleSize())) {
            if (editor)
                editor->PutBack(stored);
            return;
        }
        // With texts "A" and "", clearing row 0 is refused because nothing else would be left to
        // show; with "A" and "B" it is allowed.
        if (row < n && text.isEmpty()) {
            bool otherText = false;
            for (int i = 0; i < n; ++i)
                otherText = otherText || (i != row && !e->GetEntryText(i).isEmpty());
            // The last text cannot be cleared.
            if (!otherText) {
                if (editor)
                    editor->PutBack(stored);
                return;
            }
        }
        if (row < n) {
            e->SetEntry(row, text, e->GetEntryValue(row));
            e->SetSize(WidthOfEntries(*e), e->m_height);
            e->SetCurrentEntry(row);
        }
    } else {
        const int mode = m_list->m_nDisplayMode;
        QByteArray value;
        const CellValue read = ReadCellValue(text, mode, &value);
        if (read == CellValue::Incomplete)
            return; // a lone "-" is no value yet
        // A row with no entry yet has no stored value, so the last accepted one is put back
        // instead.
        if (read == CellValue::OutOfRange) {
            if (editor)
                editor->PutBack(ShowValue(row < n ? e->GetEntryValue(row) : m_list->m_strLastValue, mode));
            return;
        }
        if (row < n) {
            const TextEntry entry = e->GetEntry(row);
            // A value is never cleared under a text.
            if (value.isEmpty() && !entry.text.isEmpty()) {
                if (editor)
                    editor->PutBack(ShowValue(entry.value, mode));
                return;
            }
            e->SetEntry(row, entry.text, value);
        } else if (!value.isEmpty()) {
            // Filling up to the row makes the new entry land on the right index: with one entry
            // and row 3, rows 1 and 2 are added empty and AddEntry then creates row 3.
            EnsureEntries(row);
            e->AddEntry(QByteArray(), value);
        }
        // The value just accepted becomes the one a later refused keystroke falls back to.
        m_list->m_strLastValue = value;
    }
    FitWidthIntoPanel();
    SetModified();
    RefreshCanvas();
}

// ---- Format -----------------------------------------------------------------

void CDynamicTextPage::OnHexBcd()
{
    CTextElement* e = ElementOfPage();
    if (!e)
        return;
    m_list->m_nDisplayMode = kHexMode;
    e->SetHexFormat(true);
    m_nFormat = 0;
    // Leaves the controls as LoadFormat would for a HEX element. The element's own signed flag is
    // cleared too, which OnDecimal depends on.
    m_checkSigned->setChecked(false);
    m_checkSigned->setEnabled(false);
    e->SetSigned(false);
    ShowValueCells();
    SetModified();
    RefreshCanvas();
}

void CDynamicTextPage::OnDecimal()
{
    CTextElement* e = ElementOfPage();
    // A signed element is decimal already, because OnHexBcd clears the flag. Going on would put
    // the list into unsigned mode while the signed box stays ticked.
    if (!e || e->IsSigned())
        return;
    m_list->m_nDisplayMode = kUnsignedMode;
    m_nFormat = 1;
    m_checkSigned->setEnabled(true);
    // The stored values themselves are rewritten as unsigned decimal, while the other two format
    // handlers only redraw the cells. Empty values stay empty.
    for (int j = 0; j < e->GetEntryCount(); ++j) {
        const TextEntry entry = e->GetEntry(j);
        if (!entry.value.isEmpty())
            e->SetEntry(j, entry.text, ShowValue(entry.value, kUnsignedMode));
    }
    ShowValueCells();
    e->SetHexFormat(false);
    SetModified();
    RefreshCanvas();
}

void CDynamicTextPage::OnSigned()
{
    CTextElement* e = ElementOfPage();
    if (!e)
        return;
    // The sign changes how values are shown and read; the entries keep their stored values.
    const bool on = m_checkSigned->isChecked();
    e->SetSigned(on);
    m_list->m_nDisplayMode = on ? kSignedMode : kUnsignedMode;
    ShowValueCells();
    SetModified();
    RefreshCanvas();
}

// ---- Other controls ---------------------------------------------------------

void CDynamicTextPage::OnDoubleSize()
{
    CTextElement* e = ElementOfPage();
    if (!e)
        return;
    SwitchTextDoubleSize(*e, m_checkDouble->isChecked(), [&] {
        // Whether a text is too long must be found out before CutEntryTexts, since afterwards none
        // exceeds the limit. If none was cut, the width is left to SwitchTextDoubleSize.
        bool cut = false;
        for (const TextEntry& entry : e->m_entries)
            cut = cut || entry.text.size() > TextLimit(true);
        CutEntryTexts(*e, TextLimit(true));
        // The widest entry left decides the width.
        if (cut)
            e->SetSize(WidthOfEntries(*e), e->m_height);
    });
    SetModified();
    // Texts may have been shortened, so the cells are refilled from the entries.
    FillValueList();
    RefreshCanvas();
}

void CDynamicTextPage::OnSelChangeType()
{
    CTextElement* e = ElementOfPage();
    if (!e || m_comboType->currentIndex() < 0)
        return;
    // The width is read from the chosen type, not from the element, because the address triple
    // handles the change only further down.
    const bool bit = AddressTriple::WidthOfType(platform::ToGbk(m_comboType->SelectedText())) == 0;
    FollowWidth(bit);
    if (bit) {
        // Takes the texts of rows 0 and 1 as they stand in the list, so it must run before
        // FillValueList clears the rows.
        MakeBitEntries(*e, m_list->CellText(0, 2), m_list->CellText(1, 2));
        FillValueList();
    }
    m_address->OnSelChangeType();
    ApplyPresetDynText();
}

void CDynamicTextPage::OnSelChangeGroup()
{
    CTextElement* e = ElementOfPage();
    if (!e)
        return;
    // The address goes back to "0" only when the triple reports a change. The preset is looked up
    // either way and resolves its address from group and name, not from m_strAddress.
    if (m_address->OnSelChangeGroup()) {
        e->m_strAddress = "0";
        UpdateData(false);
    }
    ApplyPresetDynText();
}
