/*
 * Edits the preset texts of elements, with a selector for the group and element and a list of
 * value and text rows. The presets are taken from the document into m_presets on opening, and the
 * list is filled from there. Edits live in the list until StorePreset reads the rows back into
 * m_presets, so a store has to come before the list shows something else. OnOK does this a last
 * time for the element on show and then accepts.
 */
#include "devices/ui/presetdyntextdlg.h"

#include "devices/ui/presetdialogparts.h"
#include "devices/ui/presetelementselector.h"
#include "model/czr24textdoc.h"
#include "pages/cvaluetextcelledit.h"
#include "pages/cvaluetextlistctrl.h"
#include "pages/ieditorcontext.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/screenroom.h"
#include "platform/ui/taborder.h"
#include "res/stringtable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using platform::EventComboBox;
using platform::ToGbk;
using namespace presetdyntext;

CPresetDynTextDlg::CPresetDynTextDlg(IEditorContext& editor, QWidget* parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("238"));
    setWindowTitle(QStringLiteral("预设动态文本"));
    platform::SelectFirstEditOnOpen(this);
    platform::KeepWithinScreen(this);
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("预设动态文本"), this);
    auto* grid = new QGridLayout(frame);
    const presetdialog::ElementBoxes boxes = presetdialog::AddElementBoxes(grid, frame);
    m_cbElementType = boxes.type;
    m_cbGroup = boxes.group;
    m_cbElement = boxes.element;
    // Made after the element boxes: Tab runs through the controls in this order.
    m_cbValueType = presetdialog::Combo("1257", false, frame);
    grid->addWidget(new QLabel(QStringLiteral("数值类型:"), frame), 3, 0);
    grid->addWidget(m_cbValueType, 3, 1);
    m_list = new CValueTextListCtrl(QStringLiteral("List1"), frame);
    m_list->setMinimumSize(220, 200);
    grid->addWidget(m_list, 0, 2, 5, 1);
    grid->setColumnStretch(2, 1);
    layout->addWidget(frame);

    const platform::DialogButtons buttons = platform::AddOkCancelRow(this, layout);
    connect(buttons.ok, &QPushButton::clicked, this, &CPresetDynTextDlg::OnOK);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Made only now because it takes the three boxes assigned above. Its two callbacks let it
    // store the rows of a given group and element and refill the list.
    m_selector = new PresetElementSelector(
        editor, m_cbElementType, m_cbGroup, m_cbElement, {0, 16},
        [this](const QByteArray& g, const QByteArray& e) { StorePreset(g, e); }, [this] { FillList(); }, this);
    connect(m_cbElementType, &EventComboBox::activated, this, &CPresetDynTextDlg::OnSelchangeElementType);
    connect(m_cbValueType, &EventComboBox::activated, this, &CPresetDynTextDlg::OnSelchangeValueType);
    connect(m_list, &CValueTextListCtrl::Pressed, this, &CPresetDynTextDlg::OnLButtonDown);
    connect(m_list, &CValueTextListCtrl::CellChanged, this, &CPresetDynTextDlg::OnCommitCell);
    platform::SetReadingTabOrder(this);
}

CPresetDynTextDlg::~CPresetDynTextDlg() = default;

int CPresetDynTextDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CPresetDynTextDlg::OnInitDialog()
{
    m_cbValueType->clear();
    // The index in this list is the value type that ModeOfValueType converts and m_nListFormat
    // records, so the order matters.
    m_cbValueType->addItems({QStringLiteral("HEX"), QStringLiteral("无符号"), QStringLiteral("有符号")});
    m_list->SetUpColumns();
    m_list->m_nPageLink = 0;
    // Loaded before the selector opens and the list is filled, because FillList looks its rows up
    // in m_presets.
    m_presets = m_editor.Document().m_presetDynTexts;
    m_selector->Open({61298, 61299}, 0, 0);
    // Has to come before FillList, since ShowRows tells a bit element by m_nWidth being 0.
    SetWidth(0);
    m_nPrevWidth = 0;
    FillList();
}

void CPresetDynTextDlg::SetWidth(int width)
{
    m_nWidth = width;
    m_list->SetBitMode(width == 0 ? 1 : 0);
    m_list->m_nBitElement = width == 0 ? 1 : 0;
}

Key CPresetDynTextDlg::KeyOf(const QByteArray& group, const QByteArray& element) const
{
    return presetdyntext::KeyOf(m_editor.Document().m_addressTable, group, element);
}

void CPresetDynTextDlg::OnSelchangeElementType()
{
    // The type is recognised by its displayed text in GBK: string 61298 means width 0, anything
    // else 16.
    SetWidth(ToGbk(m_cbElementType->SelectedText()) == platform::LoadStringGbk(61298) ? 0 : 16);
    // Choosing the type already in force changes nothing and leaves the rows alone.
    if (m_nWidth == m_nPrevWidth)
        return;
    // Without a group of the new type the list keeps the element it shows.
    m_selector->OfferGroups(m_nWidth, true);
    m_selector->StoreAndShow();
    // Changed last, because StorePreset uses m_nPrevWidth to tell whether the rows in the list are
    // bit rows. On a switch from bit to word, m_nWidth is already 16 while this is still 0, so a
    // store during the switch treats the old rows correctly as bit rows.
    m_nPrevWidth = m_nWidth;
}

void CPresetDynTextDlg::ShowRows(int mode)
{
    m_list->m_nDisplayMode = mode;
    m_list->ClearRows();
    const Rows rows =
        RowsOf(m_presets, KeyOf(m_selector->Group(), m_selector->Element()), mode, m_nWidth == 0, nullptr);
    for (int j = 0; j < int(rows.size()); ++j) {
        if (!rows[size_t(j)].value.isEmpty())
            m_list->SetCellText(j, 1, rows[size_t(j)].value);
        if (!rows[size_t(j)].text.isEmpty())
            m_list->SetCellText(j, 2, rows[size_t(j)].text);
    }
    // Row 0 of a bit element shows the value 0 even when no preset exists. Row 1 may stay without
    // a value until its text cell is clicked, see OnLButtonDown.
    if (m_nWidth == 0)
        m_list->SetCellText(0, 1, "0");
    m_list->viewport()->update();
}

void CPresetDynTextDlg::FillList()
{
    int valueType = -1;
    // Called just for the stored value type; the returned rows are dropped, and ShowRows fetches
    // them again in the mode that follows from that type.
    RowsOf(m_presets, KeyOf(m_selector->Group(), m_selector->Element()), valuetext::kUnsignedMode, false, &valueType);
    const int mode = ModeOfValueType(valueType);
    // Remembers the type in which the rows are shown, which StorePreset needs to read them back.
    m_nListFormat = ValueTypeOfMode(mode);
    m_cbValueType->setCurrentIndex(m_nListFormat);
    ShowRows(mode);
}

Rows CPresetDynTextDlg::ReadRows() const
{
    Rows rows;
    for (int j = 0; j < int(rows.size()); ++j)
        rows[size_t(j)] = {m_list->CellText(j, 1), m_list->CellText(j, 2)};
    return rows;
}

void CPresetDynTextDlg::StorePreset(const QByteArray& group, const QByteArray& element)
{
    // An open cell editor hands its text to the list first.
    if (CValueTextCellEdit* editor = m_list->OpenEditor())
        editor->Finish();
    if (group.isEmpty() || element.isEmpty())
        return;
    // Two value types take part: m_nListFormat says how the cells are to be read, the combo box
    // which type is saved. After a change from entry 0 to entry 1 the cells are still read as type
    // 0 but stored with type 1.
    StoreRows(m_presets, KeyOf(group, element), ReadRows(), ModeOfValueType(m_nListFormat), m_nPrevWidth == 0,
              std::max(m_cbValueType->currentIndex(), 0));
}

void CPresetDynTextDlg::OnSelchangeValueType()
{
    const int type = std::max(m_cbValueType->currentIndex(), 0);
    // The rows are read as they are shown, then shown in the new type.
    StorePreset(m_selector->ShownGroup(), m_selector->ShownElement());
    ShowRows(ModeOfValueType(type));
    // Set after the store and the redraw; set earlier, it would make StorePreset read the old
    // cells in the new type.
    m_nListFormat = type;
}

void CPresetDynTextDlg::OnLButtonDown(const QPoint& point)
{
    m_list->m_nPageLink = 0;
    int column = 0;
    const int row = m_list->HitTestCell(point, &column);
    // A click outside the rows or in column 0 opens no editor.
    if (row < 0 || column == 0)
        return;
    const bool bit = m_nWidth == 0;
    // A bit element edits the texts of rows 0 and 1 only.
    if (bit && (row > 1 || column != 2))
        return;
    if (column == 2 && m_list->CellText(row, 1).isEmpty()) {
        if (!bit)
            return; // a text only beside a value
        // Just row 1 of a bit element gets here, as ShowRows has already put 0 into row 0. The
        // value is filled in so that the text about to be typed has one beside it.
        m_list->SetCellText(1, 1, "1");
    }
    // While two rows share a value no other cell opens: taking the focus
    // closes the open editor, which reports the pair.
    if (m_list->OpenEditor() && !bit && m_list->HasDuplicateValue()) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    m_list->EditCell(row, column);
}

void CPresetDynTextDlg::OnCommitCell(int row, int column, const QByteArray& text)
{
    CValueTextCellEdit* editor = m_list->OpenEditor();
    // Column 2 holds texts; a value is checked in the mode of the type now selected in the combo
    // box.
    const bool accepted =
        column == 2 ? AcceptText(text) : AcceptValue(text, ModeOfValueType(m_cbValueType->currentIndex()));
    // The cell still holds the text accepted last: a refused one is put back.
    if (!accepted && editor)
        editor->PutBack(m_list->CellText(row, column));
}

void CPresetDynTextDlg::OnOK()
{
    // Edits to the element on show may so far exist only in the list, so closing without this
    // store would lose them. It also finishes a cell editor that is still open.
    StorePreset(m_selector->ShownGroup(), m_selector->ShownElement());
    accept();
}
