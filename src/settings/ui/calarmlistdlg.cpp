/*
 * Edits the project's alarm segments in the grid's working copy and hands them to the document
 * once OK has passed its checks. The constructor places the controls, regroups them, connects them
 * and last loads the copy. Changes of segment, group, start element and station go to the grid's
 * state first, and a refused one is replaced on screen by the value still in force. OnOK commits
 * the row being typed, checks the segments, builds the download records and stores both. Closing
 * in either way ends in done(), which runs the closed handler and schedules the deletion.
 */
#include "settings/ui/calarmlistdlg.h"

#include "model/czr24textdoc.h"
#include "pages/namechoices.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/namebox.h"
#include "platform/ui/screenroom.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"
#include "settings/alarmrules.h"
#include "settings/systemsettings.h"
#include "settings/ui/calarmlistctrl.h"
#include "settings/ui/typedelementcombo.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

using platform::FromGbk;
using platform::ToGbk;

namespace {
// Dialog units of template 147 to pixels: the grid's 181 x 182 units are
// its 360 x 364 pixels.
QRect Du(int x, int y, int w, int h)
{
    // Position and size scale alike: Du(35, 7, 32, 12) is a box of 64 x 24 pixels at (70, 14).
    return QRect(2 * x, 2 * y, 2 * w, 2 * h);
}

// Returns `w` itself, so that a control can be created, named and placed in one expression. A null
// `id` leaves the object name unset.
template <typename W> W* Place(W* w, const char* id, QRect r)
{
    if (id)
        w->setObjectName(QLatin1String(id));
    w->setGeometry(r);
    return w;
}

// Makes each control of `dialog` a child of the smallest group box that
// holds it, as the template places them, so that a group box holds its
// controls and none lies over another's.
void IntoGroupBoxes(QWidget* dialog)
{
    QList<QWidget*> children;
    QList<QGroupBox*> groups;
    for (QObject* child : dialog->children())
        if (child->isWidgetType()) {
            children << static_cast<QWidget*>(child);
            if (auto* group = qobject_cast<QGroupBox*>(child))
                groups << group;
        }
    struct Move {
        QWidget* w;
        QGroupBox* holder;
        QRect within; // its place in the holder
    };
    // All places are worked out before the first control moves. Once a group box has a new parent
    // its geometry counts from that parent, and comparing it with controls still placed in the
    // dialog would give wrong holders and offsets.
    QList<Move> moves;
    for (QWidget* w : children) {
        QGroupBox* holder = nullptr;
        // A group box replaces the holder found so far when it lies inside it, so the innermost
        // one wins. The RS232 button lies in the outer box, in the segment properties box and in
        // the port box, and goes to the port box.
        for (QGroupBox* group : groups)
            if (group != w && group->geometry().contains(w->geometry()) &&
                (!holder || holder->geometry().contains(group->geometry())))
                holder = group;
        // Both rectangles are still in dialog pixels, so subtracting the holder's corner gives the
        // place inside it: the RS232 button at (202, 110) in the port box at (186, 92) lands at
        // (16, 18).
        if (holder)
            moves.append({w, holder, w->geometry().translated(-holder->pos())});
    }
    for (const Move& m : moves) {
        // Changing the parent keeps the old coordinates, which would then count from the holder's
        // corner, so the geometry is set afterwards.
        m.w->setParent(m.holder);
        m.w->setGeometry(m.within);
    }
}

// Makes `group` as high as its title and frame and the one row of
// `controls` need, grown down as far as its parent's contents go and up
// for the rest, and stands the row in its contents.
void FitRowInGroup(QGroupBox* group, std::initializer_list<QWidget*> controls)
{
    int high = 0;
    // The row is as high as its tallest control, by present height or by what its font and style
    // ask for, whichever is more.
    for (const QWidget* w : controls)
        high = std::max({high, w->height(), w->sizeHint().height()});
    const QMargins frame = group->contentsMargins();
    QRect r = group->geometry();
    const int grow = frame.top() + high + frame.bottom() - r.height();
    if (grow > 0) {
        // Growth goes down first and up for what is left. With 10 pixels to grow and 4 free below,
        // the bottom moves down 4 and the top moves up 6. The clamp needs grow above 0, which the
        // test before it ensures.
        const int below = std::clamp(group->parentWidget()->contentsRect().bottom() - r.bottom(), 0, grow);
        r.adjust(0, below - grow, 0, below);
        group->setGeometry(r);
    }
    // Read after the group box has its final size. The row is centred in the contents, or starts
    // at their top when they are lower than the row.
    const QRect room = group->contentsRect();
    for (QWidget* w : controls)
        w->setGeometry(w->x(), room.top() + std::max(room.height() - high, 0) / 2, w->width(), high);
}

// A caption in `r`, grown about its middle when the dialog's font needs more height.
QLabel* Caption(QWidget* parent, const QString& text, const char* id, QRect r)
{
    auto* label = new QLabel(text, parent);
    // An odd surplus puts the extra pixel below: 5 missing pixels raise the top by 2 and lower the
    // bottom by 3.
    const int extra = qMax(0, label->sizeHint().height() - r.height());
    return Place(label, id, r.adjusted(0, -extra / 2, 0, extra - extra / 2));
}
} // namespace

CAlarmListDlg::CAlarmListDlg(CZR24TextDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("147"));
    setWindowTitle(QStringLiteral("报警列表"));
    platform::SelectFirstEditOnOpen(this);
    setWindowFlag(Qt::Window);
    platform::KeepWithinScreen(this);
    setFixedSize(Du(0, 0, 194, 280).size());

    Place(new QGroupBox(this), nullptr, Du(3, 0, 187, 256));
    Caption(this, QStringLiteral("段号："), nullptr, Du(9, 9, 25, 8));
    m_segmentBox = Place(new platform::EventComboBox(false, this), "1202", Du(35, 7, 32, 12));
    Place(new QGroupBox(QStringLiteral("报警列表段属性："), this), nullptr, Du(7, 22, 180, 46));
    Caption(this, QStringLiteral("起始线圈:"), nullptr, Du(13, 34, 35, 8));
    m_groupBox = Place(new platform::EventComboBox(false, this), "1097", Du(52, 32, 56, 12));
    m_startElementBox = Place(new platform::EventComboBox(true, this), "1214", Du(109, 32, 69, 12));
    platform::MakeNameBox(m_groupBox);
    platform::MakeNameBox(m_startElementBox);
    Caption(this, QStringLiteral("局号:"), "1170", Du(14, 53, 19, 8));
    m_stationEdit = Place(new QLineEdit(this), "1061", Du(41, 52, 40, 12));
    // The spin against the edit's right edge, as high as the edit.
    m_stationSpin = Place(new platform::TextSpinButton(this), "1075", Du(81, 52, 8, 12));
    m_stationSpin->SetBuddy(m_stationEdit);
    m_stationSpin->SetFormat(platform::kUnsignedNumber, 16);
    auto* ports = Place(new QGroupBox(QStringLiteral("通信口"), this), nullptr, Du(93, 46, 87, 20));
    m_rs232 = Place(new QRadioButton(QStringLiteral("RS232"), this), "1200", Du(101, 55, 35, 10));
    m_rs485 = Place(new QRadioButton(QStringLiteral("RS485"), this), "1018", Du(139, 55, 32, 10));
    m_pGrid = new CAlarmListCtrl(doc.m_addressTable, this);
    // The corner alone is used here; the grid keeps its own size.
    m_pGrid->move(Du(6, 70, 0, 0).topLeft());
    const platform::DialogButtons okCancel = platform::NewOkCancel(this);
    Place(okCancel.ok, nullptr, Du(18, 260, 33, 13));
    Place(okCancel.cancel, nullptr, Du(133, 260, 33, 13));
    // This must come before the row is fitted: the port box may grow down to the edge of its
    // parent, and that parent is the segment properties box only after the regrouping.
    IntoGroupBoxes(this);
    FitRowInGroup(ports, {m_rs232, m_rs485});

    connect(okCancel.ok, &QPushButton::clicked, this, &CAlarmListDlg::OnOK);
    connect(okCancel.cancel, &QPushButton::clicked, this, &CAlarmListDlg::OnCancel);
    // A pick in an open list sets its index once the list has closed: the
    // close-ups are handled after that.
    connect(m_segmentBox, &platform::EventComboBox::SelChange, this, [this](bool open) {
        if (!open)
            OnSelchangeSegment();
    });
    // The same handler serves both signals. If both arrive for one pick, the second finds the
    // segment already shown and returns.
    connect(m_segmentBox, &platform::EventComboBox::CloseUp, this, &CAlarmListDlg::OnSelchangeSegment,
            Qt::QueuedConnection);
    connect(m_groupBox, &platform::EventComboBox::SelChange, this, [this](bool open) {
        if (!open)
            OnSelchangeStartCoilGroup();
    });
    connect(m_groupBox, &platform::EventComboBox::CloseUp, this, &CAlarmListDlg::OnSelchangeStartCoilGroup,
            Qt::QueuedConnection);
    connect(m_startElementBox, &platform::EventComboBox::DropDown, this, &CAlarmListDlg::OnDropdownStartElement);
    connect(m_startElementBox, &platform::EventComboBox::SelChange, this, [this](bool open) {
        if (!open)
            OnSelchangeStartElement(false);
    });
    TypedFollowsHighlight(m_startElementBox, m_strTyped, this);
    connect(m_startElementBox, &platform::EventComboBox::EditChange, this, &CAlarmListDlg::OnEditchangeStartElement);
    connect(m_startElementBox, &platform::EventComboBox::CloseUp, this, &CAlarmListDlg::OnCloseupStartElement,
            Qt::QueuedConnection);
    // Leaving the box drops a name that was typed but not taken over, and shows the start element
    // in force.
    connect(m_startElementBox, &platform::EventComboBox::KillFocus, this, &CAlarmListDlg::ShowStartElement);
    connect(m_stationEdit, &QLineEdit::textChanged, this, &CAlarmListDlg::OnChangeStation);
    // clicked comes from the user and not from setChecked, so FillControls can set the buttons
    // without changing the segment's port.
    connect(m_rs232, &QRadioButton::clicked, this, &CAlarmListDlg::OnRs232);
    connect(m_rs485, &QRadioButton::clicked, this, &CAlarmListDlg::OnRs485);
    OnInitDialog();
    platform::SetReadingTabOrder(this);
}

void CAlarmListDlg::OnInitDialog()
{
    m_stationSpin->SetRange(1, 255);
    // Until this is set OnChangeStation ignores the edit; from here on m_bFilling is what mutes
    // it.
    m_bInitialised = 1;
    // Serves as the port of new default segments below. Afterwards the member follows the shown
    // segment.
    m_nPort = m_doc.m_nDefaultPort;

    m_groupBox->clear();
    m_startElementBox->clear();
    const NameChoices choices = NameChoicesOf(m_doc.m_addressTable, {0});
    m_groupBox->addItems(choices.groups->Names());
    OfferNameChoices(choices, m_groupBox, m_startElementBox);
    if (m_groupBox->count() > 0)
        m_groupBox->setCurrentIndex(0);

    AlarmGrid& grid = m_pGrid->State();
    grid.Load(m_doc.m_alarmSegments, m_doc.m_nAlarmSegment);
    if (grid.SegmentCount() == 0) {
        // A project without an alarm list: eight empty segments, the editor
        // waiting on row 0 of the first.
        const QByteArray first = m_groupBox->count() > 0 ? ToGbk(m_groupBox->itemText(0)) : QByteArray();
        grid.Load(alarms::DefaultSegments(first, m_nPort), 0);
        grid.Press(0, 1);
    }
    const AlarmSegment& shown = grid.Shown();
    m_strStation = shown.station;
    // Text other than the number 1, unreadable or empty text included, counts as port 0.
    m_nPort = shown.port.toInt() == 1 ? 1 : 0;
    // A segment without a group name shows the first group. This sets the box and does not write
    // that name into the segment.
    SelectGroupEntry(shown.group.isEmpty() && m_groupBox->count() > 0 ? ToGbk(m_groupBox->itemText(0)) : shown.group);
    ShowStartElement();

    m_segmentBox->clear();
    // The box counts from 1 and the state from 0, so entry "3" stands at index 2 in both and the
    // box index can be used as the segment index.
    for (int i = 1; i <= grid.SegmentCount(); ++i)
        m_segmentBox->addItem(QString::number(i));
    m_segmentBox->setCurrentIndex(grid.CurrentSegment());

    FillControls();
    m_pGrid->Sync();
}

void CAlarmListDlg::SelectGroupEntry(const QByteArray& group)
{
    // When the box has no such name, its present selection stays.
    const int entry = m_groupBox->findText(FromGbk(group), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0)
        m_groupBox->setCurrentIndex(entry);
}

void CAlarmListDlg::ShowStartElement()
{
    const AlarmGrid& grid = m_pGrid->State();
    const ElementGroup* group = grid.Group();
    const int start = grid.StartIndex();
    // The index is checked at both ends before use: a negative one, or 3 in a group of 3 elements,
    // empties the box.
    if (group && start >= 0 && start < int(group->elements.size()))
        m_startElementBox->SetOnly(FromGbk(group->elements[size_t(start)].name));
    else
        m_startElementBox->clear();
}

void CAlarmListDlg::FillControls()
{
    // setText raises textChanged, and without the flag OnChangeStation would take the filled-in
    // text for the user's typing.
    m_bFilling = true;
    // Equal text is left alone because setText would move the cursor to the end.
    if (m_stationEdit->text() != FromGbk(m_strStation))
        m_stationEdit->setText(FromGbk(m_strStation));
    m_rs232->setChecked(m_nPort == 0);
    m_rs485->setChecked(m_nPort == 1);
    m_bFilling = false;
}

void CAlarmListDlg::OnSelchangeSegment()
{
    const int index = m_segmentBox->currentIndex();
    AlarmGrid& grid = m_pGrid->State();
    // No selection, or the segment already shown, ends here, so repeated calls do not load a
    // segment again.
    if (index < 0 || index == grid.CurrentSegment())
        return;
    grid.ShowSegment(index);
    const AlarmSegment& shown = grid.Shown();
    m_strStation = shown.station;
    SelectGroupEntry(shown.group);
    ShowStartElement();
    m_nPort = shown.port.toInt() == 1 ? 1 : 0;
    FillControls();
    m_pGrid->Sync();
}

void CAlarmListDlg::OnSelchangeStartCoilGroup()
{
    AlarmGrid& grid = m_pGrid->State();
    const QByteArray current = grid.Shown().group;
    // The entry to go back to after a refusal, found by the segment's present group; the first
    // entry stands in when the box does not hold that group.
    int remembered = m_groupBox->findText(FromGbk(current), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (remembered < 0)
        remembered = 0;
    const int entry = m_groupBox->currentIndex();
    const QByteArray name = ToGbk(m_groupBox->itemText(entry));
    if (entry >= 0 && name != current) {
        // A result other than 0 is a refusal: the segment keeps its group and the box returns to
        // it. On success the start element is shown afresh, as it belongs to the new group.
        if (grid.ChangeGroup(name) != 0) {
            m_groupBox->setCurrentIndex(remembered);
        } else {
            ShowStartElement();
        }
    }
    FillControls();
    m_pGrid->Sync();
}

int CAlarmListDlg::IndexOfName(const QByteArray& name) const
{
    const ElementGroup* group = m_pGrid->State().Group();
    return group ? IndexOfElement(group->elements, name) : -1;
}

void CAlarmListDlg::TryStart(int t)
{
    AlarmGrid& grid = m_pGrid->State();
    // The box shows the current element again while a refusal's message shows.
    ShowStartElement();
    // The present start is not applied a second time, which lets callers pass StartIndex() to have
    // the box merely restored.
    if (t != grid.StartIndex())
        grid.ChangeStart(t);
    // Reads the state again, so the box shows the new element after a success and the old one
    // after a refusal without a look at ChangeStart's result.
    ShowStartElement();
    m_pGrid->Sync();
}

void CAlarmListDlg::OnDropdownStartElement()
{
    const AlarmGrid& grid = m_pGrid->State();
    // Gives the reference something lasting to refer to when the segment has no group; the list is
    // then empty. A start index past the end is handed on as -1, for no selection.
    static const std::vector<AddressElement> kNone;
    const std::vector<AddressElement>& elements = grid.Group() ? grid.Group()->elements : kNone;
    const int start = grid.StartIndex();
    ListElements(m_startElementBox, elements, start < int(elements.size()) ? start : -1, m_bTyped != 0);
}

void CAlarmListDlg::OnSelchangeStartElement(bool listOpen)
{
    const int selected = m_startElementBox->currentIndex();
    // While the list is open the highlighted name is just remembered; applying it waits for the
    // close-up.
    if (listOpen) {
        if (selected >= 0)
            m_strTyped = ToGbk(m_startElementBox->itemText(selected));
        return;
    }
    if (selected >= 0) {
        TryStart(selected);
        return;
    }
    // Without a selected entry the typed name decides. An unknown name falls back to the present
    // start, which TryStart answers by restoring the box.
    const int named = IndexOfName(m_strTyped);
    TryStart(named >= 0 ? named : m_pGrid->State().StartIndex());
}

void CAlarmListDlg::OnEditchangeStartElement(const QString& text)
{
    m_strTyped = ToGbk(text);
    // A text that names no element of the group is remembered and nothing more happens.
    const int k = IndexOfName(m_strTyped);
    if (k >= 0)
        ShowCompletedName(m_startElementBox, text, k, m_strTyped, m_bTyped);
}

void CAlarmListDlg::OnCloseupStartElement()
{
    const int selected = m_startElementBox->currentIndex();
    // The list closed without a selection, so the start stays. On each way out of this method
    // m_bTyped ends as 0, ready for the next opening.
    if (selected < 0) {
        m_bTyped = 0;
        return;
    }
    int t = selected; // a pick in the open list takes effect here
    // After typing, the typed name counts rather than the selected entry; if no element has that
    // name, the present start is shown again.
    if (m_bTyped) {
        t = IndexOfName(m_strTyped);
        m_bTyped = 0;
        if (t < 0) {
            ShowStartElement();
            return;
        }
    }
    TryStart(t);
}

void CAlarmListDlg::OnChangeStation()
{
    if (!m_bInitialised || m_bFilling)
        return;
    const QByteArray previous = m_strStation;
    const QByteArray typed = ToGbk(m_stationEdit->text());
    // The state judges the text at each change. When it refuses, m_strStation still holds the last
    // accepted text, and FillControls writes that back.
    if (m_pGrid->State().SetStation(typed)) {
        m_strStation = typed;
        if (typed != previous)
            m_doc.m_bDirty = 1;
        return;
    }
    FillControls(); // the previous text comes back, without a message
}

void CAlarmListDlg::OnRs232()
{
    m_nPort = 0;
    m_pGrid->State().SetPort(0);
}

void CAlarmListDlg::OnRs485()
{
    m_nPort = 1;
    m_pGrid->State().SetPort(1);
}

void CAlarmListDlg::OnOK()
{
    AlarmGrid& grid = m_pGrid->State();
    // The row being typed is committed as the focus leaves it for OK.
    grid.FocusLost();
    m_pGrid->Sync();
    // A segment the download could not compile (its group has gone from the
    // address table or no longer holds its alarms) is shown, not stored.
    const int bad = grid.FirstUncompilable();
    if (bad >= 0) {
        platform::ShowMessage(alarms::kMsgOutOfRange);
        m_segmentBox->setCurrentIndex(bad);
        // Called directly to load the segment into the controls and the grid. If it is the one
        // already shown, the call returns at once.
        OnSelchangeSegment();
        return;
    }
    // The 'ALM' key may have been given to a key or a button since the list opened.
    std::vector<AlarmDownloadRecord> records = AlarmRecordsOf(m_doc.m_addressTable, grid.Segments());
    // A list that yields no records passes without the key check.
    if (!records.empty() && UsesAlmKey(m_doc)) {
        platform::ShowMessage(QString::fromUtf8(alarms::kMsgAlmKeyInUse));
        return;
    }
    // While the simulation polls the records, the list stays open with what was typed.
    if (!m_doc.SetAlarmList(grid.Segments(), grid.CurrentSegment(), std::move(records)))
        return;
    // Reached after the document has taken the list, so the refusals above leave this flag alone
    // and the dialog open.
    m_doc.m_bDirty = 1;
    accept();
}

void CAlarmListDlg::OnCancel()
{
    reject();
}

void CAlarmListDlg::done(int result)
{
    // accept() and reject() both come through here, so the handler runs however the dialog ends.
    QDialog::done(result);
    if (m_closed) {
        // The handler is taken out of the member and the member emptied before the call, so that a
        // further done() from within it cannot run it twice.
        auto closed = std::move(m_closed);
        m_closed = nullptr;
        closed();
    }
    // The dialog may still be inside the click of its own button, so deletion waits for the event
    // loop. The dialog must therefore be created with new, and its pointer must not be used after
    // closing.
    deleteLater();
}
