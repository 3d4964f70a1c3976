/*
 * Edits numbered register copy groups, each with one source and a list of copy-to entries, in the
 * working copy m_groups. Choosing a group number loads the source controls and the list; clicking
 * a row loads the copy-to controls from it, and later edits go to that entry and its cells.
 * ReadFields carries the number edits and ports into members and ShowFields carries them back,
 * with m_bShowing muting the change handlers meanwhile. The selected row lives in the document's
 * m_selectedRows, which the list shares. OK and Cancel just end the dialog here, and DoModal tells
 * the caller which it was.
 */
#include "settings/ui/ccopyregisterdlg.h"

#include "devices/ui/addressgridctrl.h"
#include "model/czr24textdoc.h"
#include "pages/namechoices.h"
#include "platform/ddxprompt.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/numberformat.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/namedcontrol.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/namebox.h"
#include "platform/ui/screenroom.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"
#include "res/stringtable.h"
#include "settings/alarmrules.h"
#include "settings/registercopy.h"
#include "settings/systemsettings.h"
#include "settings/ui/celementselectdlg.h"
#include "settings/ui/listselchange.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using platform::FromGbk;
using platform::ToGbk;
using namespace regcopy;

namespace {
platform::EventComboBox* NameBox(const char* id, bool editable, QWidget* parent)
{
    auto* box = platform::Named(new platform::EventComboBox(editable, parent), id);
    platform::MakeNameBox(box);
    return box;
}

QLineEdit* NumberEdit(const char* id, QWidget* parent)
{
    auto* e = platform::Named(new QLineEdit(parent), id);
    e->setFixedWidth(50);
    return e;
}

platform::TextSpinButton* Spin(const char* id, QLineEdit* buddy, int hi, QWidget* parent)
{
    // The buddy edit must exist before its spin. The range starts at 1 for stations and element
    // counts alike, and `hi` is the upper limit of either.
    auto* s = platform::Named(new platform::TextSpinButton(parent), id);
    s->SetBuddy(buddy);
    s->SetFormat(platform::kUnsignedNumber, 16);
    s->SetRange(1, hi);
    return s;
}

// Fills `box` with the names of `elements` in element order, none selected.
void FillElements(QComboBox* box, const std::vector<AddressElement>& elements)
{
    // The earlier blocking state is kept and put back, instead of plainly unblocking, so that a
    // caller which has blocked the box itself stays undisturbed.
    const bool blocked = box->blockSignals(true);
    box->clear();
    box->addItems(NamesOf(elements));
    // Filling an empty combo box can select its first entry, so the selection is taken away
    // explicitly.
    box->setCurrentIndex(-1);
    box->blockSignals(blocked);
}

// Selects the entry named exactly `name`; nothing changes when there is none.
void SelectExact(QComboBox* box, const QByteArray& name)
{
    const int entry = box->findText(FromGbk(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0) {
        // Blocked so that a selection set by the program does not run the handlers meant for the
        // user's picks. Callers that need a handler's work call it themselves.
        const bool blocked = box->blockSignals(true);
        box->setCurrentIndex(entry);
        box->blockSignals(blocked);
    }
}

void SelectEntry(QComboBox* box, int entry)
{
    const bool blocked = box->blockSignals(true);
    // An entry past the end selects nothing: entry 0 of an empty box becomes -1. A caller can thus
    // ask for the first entry without checking that there is one.
    box->setCurrentIndex(entry < box->count() ? entry : -1);
    box->blockSignals(blocked);
}

QByteArray SelectedGbk(const platform::EventComboBox* box)
{
    return ToGbk(box->SelectedText());
}

// One port pair in its own group box, so that the pairs switch separately.
QGroupBox* PortGroup(QWidget* parent, QRadioButton*& rs485, const char* rs485Id, QRadioButton*& com1,
                     const char* com1Id)
{
    auto* group = new QGroupBox(QStringLiteral("通信口"), parent);
    auto* row = new QHBoxLayout(group);
    // The buttons are handed out through the reference parameters, straight into the dialog's
    // members. Their parent is the group box, because radio buttons exclude one another among the
    // children of one parent.
    rs485 = platform::Named(new QRadioButton(QStringLiteral("RS485"), group), rs485Id);
    com1 = platform::Named(new QRadioButton(QStringLiteral("COM1"), group), com1Id);
    row->addWidget(rs485);
    row->addWidget(com1);
    return group;
}

// A number edit with its spin at the left of a cell.
QHBoxLayout* SpinField(QLineEdit* edit, platform::TextSpinButton* spin)
{
    QHBoxLayout* row = platform::EditWithSpin(edit, spin);
    row->addStretch();
    return row;
}
} // namespace

CCopyRegisterDlg::CCopyRegisterDlg(CZR24TextDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("231"));
    setWindowTitle(QStringLiteral("复制寄存器"));
    platform::SelectFirstEditOnOpen(this);
    // The copy-to list fits its columns to the project's entries: the window
    // grows with them.
    platform::KeepWithinScreen(this)->SetGrows(true);
    // OnNew runs the picker through this function and looks at nothing but its result and the
    // picker's values, so a replacement must return IDOK for an entry to be added.
    m_runPicker = [](CElementSelectDlg& picker) { return picker.DoModal(); };
    // The largest element count depends on the device. Both count spins get it as their upper end.
    const int limit = MaxElementCount(doc.m_strDeviceName);

    auto* top = new QVBoxLayout(this);
    auto* outer = new QGroupBox(QStringLiteral("复制寄存器"), this);
    auto* body = new QVBoxLayout(outer);
    top->addWidget(outer);

    m_groupNumberBox = platform::Named(new platform::EventComboBox(false, outer), "1241");
    m_groupNumberBox->addItems({QStringLiteral("第一组"), QStringLiteral("第二组"), QStringLiteral("第三组")});
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel(QStringLiteral("组号:"), outer));
    numberRow->addWidget(m_groupNumberBox);
    numberRow->addStretch();
    body->addLayout(numberRow);

    // The copy source.
    auto* source = new QGroupBox(QStringLiteral("复制源:"), outer);
    auto* src = new QGridLayout(source);
    m_sourceStationEdit = NumberEdit("1233", source);
    m_sourceStationSpin = Spin("1234", m_sourceStationEdit, kMaxStation, source);
    src->addWidget(new QLabel(QStringLiteral("局号:"), source), 0, 0);
    src->addLayout(SpinField(m_sourceStationEdit, m_sourceStationSpin), 0, 1);
    src->addWidget(PortGroup(source, m_sourceRs485, "1200", m_sourceCom1, "1018"), 0, 2, 2, 2);
    m_sourceGroupList = NameBox("1247", false, source);
    m_sourceStartBox = NameBox("1235", true, source);
    src->addWidget(new QLabel(QStringLiteral("组名:"), source), 2, 0);
    src->addWidget(m_sourceGroupList, 2, 1);
    src->addWidget(new QLabel(QStringLiteral("起始元件名:"), source), 2, 2);
    src->addWidget(m_sourceStartBox, 2, 3);
    m_countEdit = NumberEdit("1124", source);
    m_countSpin = Spin("1037", m_countEdit, limit, source);
    src->addWidget(new QLabel(QStringLiteral("元件个数:"), source), 3, 0);
    src->addLayout(SpinField(m_countEdit, m_countSpin), 3, 1);
    body->addWidget(source);

    // The copy-to list.
    auto* target = new QGroupBox(QStringLiteral("复制到列表"), outer);
    auto* dst = new QGridLayout(target);
    m_targetStationEdit = NumberEdit("1237", target);
    m_spin = Spin("1238", m_targetStationEdit, kMaxStation, target);
    dst->addWidget(new QLabel(QStringLiteral("局号:"), target), 0, 0);
    dst->addLayout(SpinField(m_targetStationEdit, m_spin), 0, 1);
    dst->addWidget(PortGroup(target, m_targetRs485, "1201", m_targetCom1, "1019"), 0, 2, 2, 2);
    m_targetGroupList = NameBox("1246", false, target);
    m_targetStartBox = NameBox("1022", true, target);
    dst->addWidget(new QLabel(QStringLiteral("组名:"), target), 2, 0);
    dst->addWidget(m_targetGroupList, 2, 1);
    dst->addWidget(new QLabel(QStringLiteral("起始元件名:"), target), 2, 2);
    dst->addWidget(m_targetStartBox, 2, 3);
    m_targetCountEdit = NumberEdit("1244", target);
    m_targetCountSpin = Spin("1038", m_targetCountEdit, limit, target);
    dst->addWidget(new QLabel(QStringLiteral("元件个数:"), target), 3, 0);
    dst->addLayout(SpinField(m_targetCountEdit, m_targetCountSpin), 3, 1);
    m_newButton = platform::Named(new QPushButton(QStringLiteral("新建"), target), "1001");
    m_deleteButton = platform::Named(new QPushButton(QStringLiteral("删除"), target), "1002");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_newButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch();
    dst->addLayout(buttons, 3, 2, 1, 2);
    m_list = platform::Named(new CAddressGridCtrl(target), "1026");
    m_list->SetKeepTab(false); // a list of entries: Tab leads on
    // Where the screen is lower than the dialog, the list gives up height.
    m_list->SetHeightHint(140);
    dst->addWidget(m_list, 4, 0, 1, 4);
    body->addWidget(target);

    const platform::DialogButtons okCancel = platform::AddOkCancelRow(this, top);

    // Handed to both start-element combos, which differ in their rules but share this step and
    // m_name.
    const auto markModified = [this] { m_doc.m_bDirty = 1; };
    // The source start element is the current group's.
    TypedElementCombo::Rules sourceRules;
    sourceRules.dropDownSetsTyped = true;
    sourceRules.revertOnSelChange = [this] {
        const RegisterCopyGroup* g = CurrentGroup();
        return g ? g->startElement : m_name.accepted;
    };
    // Without a current group there is nothing to store into; the name then stays in the box until
    // OnNew reads it from there.
    sourceRules.storeOnSelChange = [this](bool changed) {
        if (RegisterCopyGroup* g = CurrentGroup(); g && changed)
            g->startElement = m_name.accepted;
    };
    sourceRules.closeUpStep = [this](bool accepted) {
        if (RegisterCopyGroup* g = CurrentGroup(); g && accepted)
            g->startElement = m_name.accepted;
    };
    // Without a current group a new one takes the selected entry.
    sourceRules.kept = [this] {
        const RegisterCopyGroup* g = CurrentGroup();
        return g ? g->startElement : SelectedGbk(m_sourceStartBox);
    };
    m_sourceStart = new TypedElementCombo(m_sourceStartBox, m_sourceGroupList, m_doc.m_addressTable, m_name,
                                          markModified, std::move(sourceRules), this);
    // The copy-to start element is the selected entry's, shown in its row.
    TypedElementCombo::Rules targetRules;
    targetRules.dropDownSetsTyped = true;
    // Stores the name without asking whether it changed, so that the entry and its cell agree
    // after each selection.
    targetRules.storeOnSelChange = [this](bool) {
        if (RegisterCopyItem* item = SelectedItem()) {
            item->startElement = m_name.accepted;
            SetCell(SelectedRow(), kStartColumn, m_name.accepted);
        }
    };
    // A name the close-up accepted (typed whole) becomes the entry's; either
    // way the accepted name is the entry's after it.
    targetRules.closeUpStep = [this](bool accepted) {
        if (RegisterCopyItem* item = SelectedItem()) {
            if (accepted)
                item->startElement = m_name.accepted;
            // Brings m_name back to the entry's name when the close-up accepted nothing, so that a
            // name left from the source side cannot pass for this entry's.
            m_name.accepted = item->startElement;
            SetCell(SelectedRow(), kStartColumn, item->startElement);
        }
    };
    // With no row selected there is no entry to ask, and the last accepted name serves.
    targetRules.kept = [this] {
        const RegisterCopyItem* item = SelectedItem();
        return item ? item->startElement : m_name.accepted;
    };
    m_targetStart = new TypedElementCombo(m_targetStartBox, m_targetGroupList, m_doc.m_addressTable, m_name,
                                          markModified, std::move(targetRules), this);

    connect(okCancel.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(okCancel.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_newButton, &QPushButton::clicked, this, &CCopyRegisterDlg::OnNew);
    connect(m_deleteButton, &QPushButton::clicked, this, &CCopyRegisterDlg::OnDelete);
    connect(m_sourceStationEdit, &QLineEdit::textChanged, this, &CCopyRegisterDlg::OnChangeSourceStation);
    connect(m_targetStationEdit, &QLineEdit::textChanged, this, &CCopyRegisterDlg::OnChangeTargetStation);
    connect(m_countEdit, &QLineEdit::textChanged, this, &CCopyRegisterDlg::OnChangeElementCount);
    // Port 0 is RS485 and port 1 is COM1 on both sides, as ReadFields and ShowFields also have it.
    // clicked does not come from setChecked, so showing a port does not store it again.
    connect(m_sourceRs485, &QRadioButton::clicked, this, [this] { OnSourcePort(0); });
    connect(m_sourceCom1, &QRadioButton::clicked, this, [this] { OnSourcePort(1); });
    connect(m_targetRs485, &QRadioButton::clicked, this, [this] { OnTargetPort(0); });
    connect(m_targetCom1, &QRadioButton::clicked, this, [this] { OnTargetPort(1); });
    OnListSelChange(m_groupNumberBox, this, [this] { OnSelchangeGroupNumber(); });
    OnListSelChange(m_sourceGroupList, this, [this] { OnSelchangeSourceGroup(); });
    OnListSelChange(m_targetGroupList, this, [this] { OnSelchangeTargetGroup(); });
    connect(m_list, &CAddressGridCtrl::LButtonDown, this, [this](const QPoint& point) { OnLButtonDown(point); });
    // Runs after the combos and connections exist. The edits' handlers stay mute during this first
    // fill because m_bInitialised is still 0.
    OnInitDialog();
    platform::SetReadingTabOrder(this);
}

int CCopyRegisterDlg::DoModal()
{
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CCopyRegisterDlg::done(int result)
{
    // The selection belongs to the document and outlives the dialog, so it is emptied on accept
    // and reject alike; otherwise a row number of this list would remain in it.
    m_doc.m_selectedRows.clear();
    QDialog::done(result);
}

void CCopyRegisterDlg::OnInitDialog()
{
    // The handlers change this copy and not the document's groups.
    m_groups = m_doc.m_registerCopyGroups;
    m_doc.m_selectedRows.clear();
    QStringList headers;
    // The header texts must have consecutive string numbers, in column order.
    for (int c = 0; c < kColumns; ++c)
        headers << res::LoadString(kFirstHeaderId + c);
    // One width and one alignment per column: a change of kColumns needs a matching change of the
    // widths listed here.
    m_list->SetColumns(headers, {40, 40, 60, 80, 60, 60}, std::vector<Qt::Alignment>(size_t(kColumns), Qt::AlignLeft));
    m_list->FitColumnsToTexts(); // the headers read whole before any row is filled
    // The list hands its clicks to the dialog, which keeps one selected row.
    m_list->SetEditable(true);
    m_list->SetRangeSelection(false);
    // The list gets the address of the document's vector. The handlers select a row by changing
    // that vector and then repaint the list.
    m_list->SetSelection(&m_doc.m_selectedRows, nullptr, nullptr);
    // Both sides offer the 16-bit groups.
    const NameChoices choices = NameChoicesOf(m_doc.m_addressTable, {16});
    OfferNameChoices(choices, m_sourceGroupList, m_sourceStartBox);
    OfferNameChoices(choices, m_targetGroupList, m_targetStartBox);
    SelectEntry(m_groupNumberBox, 0);
    // SelectEntry blocks the box's signals, so the first group is loaded by this direct call.
    OnSelchangeGroupNumber();
    m_bInitialised = 1;
}

RegisterCopyGroup* CCopyRegisterDlg::CurrentGroup()
{
    // Null when the chosen number has no group yet, which is a normal state: the callers then
    // change the controls alone. Handlers look the group up afresh instead of keeping the pointer,
    // since OnNew can add to m_groups.
    return regcopy::CurrentGroup(m_groups, m_groupNumberBox->currentIndex());
}

int CCopyRegisterDlg::SelectedRow() const
{
    // The list allows one selected row, so the first element is the selection; -1 stands for none.
    return m_doc.m_selectedRows.empty() ? -1 : m_doc.m_selectedRows.front();
}

RegisterCopyItem* CCopyRegisterDlg::SelectedItem()
{
    RegisterCopyGroup* g = CurrentGroup();
    const int row = SelectedRow();
    // The row is checked against the entries as well, because the selection is kept apart from
    // them and could point past the end after a deletion. Row 2 of 2 entries gives null.
    if (!g || row < 0 || size_t(row) >= g->items.size())
        return nullptr;
    return &g->items[size_t(row)];
}

void CCopyRegisterDlg::SetCell(int row, int column, const QByteArray& text)
{
    // A row outside the list, -1 included, is passed over. The columns are fitted again because
    // the new text may be wider than the old.
    if (row >= 0 && row < m_list->GetItemCount()) {
        m_list->SetItemText(row, column, text);
        m_list->FitColumnsToTexts();
    }
}

bool CCopyRegisterDlg::ReadFields()
{
    int sourceStation = 0, targetStation = 0, count = 0, targetCount = 0;
    // All four numbers are read into locals first, so that one unreadable edit leaves every member
    // as it was. The numbers are not checked for range here; the change handlers do that and
    // therefore keep the previous value themselves.
    if (!platform::DdxInt(m_sourceStationEdit->text(), sourceStation) ||
        !platform::DdxInt(m_targetStationEdit->text(), targetStation) ||
        !platform::DdxInt(m_countEdit->text(), count) || !platform::DdxInt(m_targetCountEdit->text(), targetCount))
        return false;
    m_nSourceStation = sourceStation;
    m_nTargetStation = targetStation;
    m_nElementCount = count;
    m_nTargetCount = targetCount;
    m_nSourcePort = m_sourceCom1->isChecked() ? 1 : 0;
    m_nTargetPort = m_targetCom1->isChecked() ? 1 : 0;
    return true;
}

void CCopyRegisterDlg::ShowFields()
{
    // Without the flag the first setText would run a change handler, whose ReadFields would take
    // the old texts of the edits not yet written back into the members about to be shown.
    m_bShowing = true;
    const auto put = [](QLineEdit* e, int v) {
        // Matching text is left alone, since setText would move the cursor while the user types. A
        // text such as "007" differs from "7" and is rewritten.
        if (e->text() != QString::number(v))
            e->setText(QString::number(v));
    };
    put(m_sourceStationEdit, m_nSourceStation);
    put(m_targetStationEdit, m_nTargetStation);
    put(m_countEdit, m_nElementCount);
    put(m_targetCountEdit, m_nTargetCount);
    (m_nSourcePort == 1 ? m_sourceCom1 : m_sourceRs485)->setChecked(true);
    (m_nTargetPort == 1 ? m_targetCom1 : m_targetRs485)->setChecked(true);
    m_bShowing = false;
}

void CCopyRegisterDlg::FillCopyList()
{
    // Rebuilds the rows from the group, not from the old cells. The selected row number is kept
    // apart and survives this.
    m_list->SetRows(ListRows(CurrentGroup()));
    m_list->FitColumnsToTexts();
    m_list->viewport()->update();
}

void CCopyRegisterDlg::EnableTargetControls(bool enable)
{
    // The copy-to count and its spin are left out on purpose of this list's users: the count is
    // the group's and is changed at the source, so selecting a row does not open them.
    for (QWidget* w : std::initializer_list<QWidget*>{m_targetStationEdit, m_spin, m_targetRs485, m_targetCom1,
                                                      m_targetGroupList, m_targetStartBox})
        w->setEnabled(enable);
}

void CCopyRegisterDlg::OnSelchangeGroupNumber()
{
    // Goes first, because the old row number would otherwise point at an entry of the newly chosen
    // group. With no row selected the copy-to controls have nothing to act on and are switched
    // off.
    m_doc.m_selectedRows.clear();
    EnableTargetControls(false);
    m_targetCountEdit->setEnabled(false);
    m_targetCountSpin->setEnabled(false);

    // Both group lists offer the 16-bit groups; the copy-to side starts on
    // the first of them.
    const AddressTable& table = m_doc.m_addressTable;
    const std::vector<const ElementGroup*> words = WordGroups(table);
    const ElementGroup* first = words.empty() ? nullptr : words.front();
    const QStringList names = NameChoicesOf(table, {16}).groups->Names();
    // Both lists are emptied and left without a selection, so that a stored group name missing
    // from the table does not leave the former group's name selected.
    for (platform::EventComboBox* list : {m_sourceGroupList, m_targetGroupList}) {
        const bool blocked = list->blockSignals(true);
        list->clear();
        list->addItems(names);
        list->setCurrentIndex(-1);
        list->blockSignals(blocked);
    }
    // Lasting empty list for a table without 16-bit groups; the start boxes are then empty and
    // SelectEntry selects nothing in them.
    static const std::vector<AddressElement> kNone;
    const std::vector<AddressElement>& firstElements = first ? first->elements : kNone;
    FillElements(m_targetStartBox, firstElements);
    SelectEntry(m_targetGroupList, 0);
    SelectEntry(m_targetStartBox, 0);

    if (const RegisterCopyGroup* g = CurrentGroup()) {
        SelectExact(m_sourceGroupList, g->group);
        // The start box offers the stored group's elements, or those of the first 16-bit group
        // when the table has no group of that name.
        const ElementGroup* named = FindGroup(table, g->group);
        FillElements(m_sourceStartBox, named ? named->elements : firstElements);
        SelectExact(m_sourceStartBox, g->startElement);
        m_nSourceStation = g->station;
        m_nSourcePort = g->port;
        m_nTargetPort = 0;
        // One count holds for the source and its entries, so both edits show it.
        m_nElementCount = m_nTargetCount = g->count;
        FillCopyList();
    } else {
        // No group under this number yet: the controls show station 1, port 0, one element and the
        // first 16-bit group. OnNew builds a new group from these controls.
        m_nSourceStation = m_nTargetStation = 1;
        m_nElementCount = m_nTargetCount = 1;
        m_nSourcePort = m_nTargetPort = 0;
        SelectEntry(m_sourceGroupList, 0);
        FillElements(m_sourceStartBox, firstElements);
        SelectEntry(m_sourceStartBox, 0);
        m_list->DeleteAllItems();
        m_list->FitColumnsToTexts();
        m_doc.m_selectedRows.clear();
        m_list->viewport()->update();
    }
    ShowFields();
}

void CCopyRegisterDlg::OnNew()
{
    // Unreadable numbers end the attempt before the picker opens.
    if (!ReadFields())
        return;
    CElementSelectDlg picker(m_doc, this);
    if (m_runPicker(picker) != platform::IDOK)
        return;
    // The candidate carries the source and its one new entry together, as the chosen number may
    // not have a group yet. The group number is the box index, so the second entry of the box
    // gives 1.
    RegisterCopyGroup candidate;
    candidate.groupNumber = m_groupNumberBox->currentIndex();
    candidate.station = m_nSourceStation;
    candidate.port = m_nSourcePort;
    candidate.count = m_nElementCount;
    candidate.group = SelectedGbk(m_sourceGroupList);
    candidate.startElement = SelectedGbk(m_sourceStartBox);
    RegisterCopyItem item;
    item.station = picker.Station();
    item.port = picker.Port();
    item.startElement = picker.ChosenElement();
    item.group = picker.GroupName();
    candidate.items = {item};
    // A result other than 0 is the number of the message that explains the refusal; the list is
    // then left as it is.
    if (const int message = AddItem(m_groups, candidate)) {
        platform::ShowMessage(message);
        return;
    }
    FillCopyList();
}

void CCopyRegisterDlg::ShowRow(int row)
{
    EnableTargetControls(true);
    // The values come from the cells of the row, and a text that is no number reads as 0.
    m_nTargetStation = int(platform::ParseDecimalText(m_list->GetItemText(row, kStationColumn)).value_or(0));
    const QByteArray group = m_list->GetItemText(row, kGroupColumn);
    const int entry = m_targetGroupList->findText(FromGbk(group), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An entry of -1 clears the selection here. SelectExact would instead leave the group of the
    // row shown before.
    SelectEntry(m_targetGroupList, entry);
    const ElementGroup* named = FindGroup(m_doc.m_addressTable, group);
    // A group missing from the table leaves the start box empty, so no element of another group is
    // on offer.
    FillElements(m_targetStartBox, named ? named->elements : std::vector<AddressElement>());
    const QByteArray start = m_list->GetItemText(row, kStartColumn);
    SelectExact(m_targetStartBox, start);
    // The typed name starts out as the row's own, in place of what was typed for another row or
    // for the source.
    m_name.typed = start;
    m_nElementCount = m_nTargetCount =
        int(platform::ParseDecimalText(m_list->GetItemText(row, kCountColumn)).value_or(0));
    m_nTargetPort = PortOfText(m_list->GetItemText(row, kPortColumn));
    ShowFields();
}

void CCopyRegisterDlg::OnLButtonDown(const QPoint& point)
{
    if (!m_list->m_bClick)
        return;
    int column = 0;
    const int row = m_list->HitTestCell(point, &column);
    // A click outside the rows keeps the present selection and the controls that belong to it.
    if (row < 0 || row >= m_list->GetItemCount())
        return;
    // The selection is what the copy-to handlers go by: from here on their changes go to this
    // row's entry.
    m_doc.m_selectedRows = {row};
    m_list->viewport()->update();
    ShowRow(row);
}

void CCopyRegisterDlg::OnDelete()
{
    RegisterCopyGroup* g = CurrentGroup();
    if (!g)
        return;
    const int row = SelectedRow();
    if (row >= 0) {
        // When DeleteItem returns false the selection is dropped and the copy-to controls are
        // switched off, as they no longer stand for an entry.
        if (!DeleteItem(*g, row)) {
            m_doc.m_selectedRows.clear();
            EnableTargetControls(false);
            m_targetCountEdit->setEnabled(false);
            m_targetCountSpin->setEnabled(false);
            m_list->viewport()->update();
        }
    }
    // The selected number stays while the entries move up: after row 1 of rows 0 to 2 is deleted,
    // row 1 shows the former row 2. The list must be filled before the controls, because ShowRow
    // reads its cells. A number past the end loads nothing.
    FillCopyList();
    // The row now shows the entry that followed: the copy-to controls too.
    if (SelectedRow() >= 0 && SelectedRow() < m_list->GetItemCount())
        ShowRow(SelectedRow());
}

void CCopyRegisterDlg::OnChangeSourceStation()
{
    if (!m_bInitialised || m_bShowing)
        return;
    // ReadFields overwrites the member before the range is checked, so the value to go back to is
    // saved first.
    const int previous = m_nSourceStation;
    if (!ReadFields() || !StationAccepted(m_nSourceStation)) {
        // A refused station returns to the edit through ShowFields, whose flag keeps that setText
        // from running this handler again.
        m_nSourceStation = previous;
        ShowFields();
        return;
    }
    if (RegisterCopyGroup* g = CurrentGroup())
        g->station = m_nSourceStation;
}

void CCopyRegisterDlg::OnChangeTargetStation()
{
    if (!m_bInitialised || m_bShowing)
        return;
    const int previous = m_nTargetStation;
    if (!ReadFields() || !StationAccepted(m_nTargetStation)) {
        m_nTargetStation = previous;
        ShowFields();
        return;
    }
    // Without a selected row the number stays in the member alone. With one, the entry and its
    // cell are changed together, because ShowRow later reads the cell and not the entry.
    if (RegisterCopyItem* item = SelectedItem()) {
        item->station = m_nTargetStation;
        SetCell(SelectedRow(), kStationColumn, QByteArray::number(m_nTargetStation));
    }
}

void CCopyRegisterDlg::OnSourcePort(int port)
{
    m_nSourcePort = port;
    if (RegisterCopyGroup* g = CurrentGroup())
        g->port = port;
    ShowFields();
}

void CCopyRegisterDlg::OnTargetPort(int port)
{
    m_nTargetPort = port;
    if (RegisterCopyItem* item = SelectedItem()) {
        item->port = port;
        // The cell gets the port as text, which ShowRow turns back into a number with PortOfText.
        SetCell(SelectedRow(), kPortColumn, PortText(port));
    }
    ShowFields();
}

void CCopyRegisterDlg::OnChangeElementCount()
{
    if (!m_bInitialised || m_bShowing)
        return;
    const int previous = m_nElementCount;
    // The limit depends on the device, as it does for the spins, but typed numbers bypass the
    // spins and are checked here.
    if (ReadFields() && ElementCountAccepted(m_doc.m_strDeviceName, m_nElementCount)) {
        m_nTargetCount = m_nElementCount;
        if (RegisterCopyGroup* g = CurrentGroup()) {
            g->count = m_nElementCount;
            // The whole list is filled again because the new count concerns all entries of the
            // group, not just the selected one.
            FillCopyList();
        }
    } else {
        m_nElementCount = previous;
    }
    // Needed on both paths: after a success it carries the count to the copy-to edit, after a
    // refusal it puts the previous number back.
    ShowFields();
}

void CCopyRegisterDlg::OnSelchangeSourceGroup()
{
    if (m_sourceGroupList->currentIndex() < 0)
        return;
    const QByteArray name = SelectedGbk(m_sourceGroupList);
    const std::vector<AddressElement>& elements = ElementsOf(m_doc.m_addressTable, name);
    RegisterCopyGroup* g = CurrentGroup();
    // The check applies when there is a group to change. On a refusal the list goes back to the
    // group's stored name, and the start box, not yet refilled, still matches it.
    if (g && !SourceGroupTakenOver(int(elements.size()))) {
        SelectExact(m_sourceGroupList, g->group);
        return;
    }
    FillElements(m_sourceStartBox, elements);
    SelectEntry(m_sourceStartBox, 0);
    if (g) {
        g->group = name;
        // The old start element belonged to the former group, so the first element of the new one
        // replaces it, just as the start box shows; a group without elements gives an empty name.
        g->startElement = elements.empty() ? QByteArray() : elements.front().name;
    }
}

void CCopyRegisterDlg::OnSelchangeTargetGroup()
{
    if (m_targetGroupList->currentIndex() < 0)
        return;
    // Must come before the entry is changed: the elements and the accepted name read below are
    // those of the newly picked group only after this call.
    m_targetStart->Fill();
    RegisterCopyItem* item = SelectedItem();
    // With no selected entry the pick changes the start box and nothing is stored.
    if (!item)
        return;
    const QByteArray name = SelectedGbk(m_targetGroupList);
    // A group without elements names no start element.
    item->startElement = m_targetStart->Elements().empty() ? QByteArray() : m_name.accepted;
    item->group = name;
    // Both cells follow the entry, since ShowRow loads the controls from the cells when the row is
    // clicked again.
    SetCell(SelectedRow(), kStartColumn, item->startElement);
    SetCell(SelectedRow(), kGroupColumn, name);
}
