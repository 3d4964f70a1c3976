/*
 * Edits the system parameters of a project: home screen, time-out, screen saver, project lock, and
 * the control register through which panel and PLC exchange screen numbers. OnInitDialog copies
 * the document into m_values; handlers change m_values, some of them after ReadFields has taken in
 * the controls, and ShowFields writes numbers, marks and texts back. The document is written only
 * in OnOK, after every field has passed its check. Group and element names are kept in GBK, as in
 * the document, and converted at the controls.
 */
#include "settings/ui/csystemsettingsdlg.h"

#include "model/czr24textdoc.h"
#include "pages/namechoices.h"
#include "platform/ddxprompt.h"
#include "platform/gbk.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/namedcontrol.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/namebox.h"
#include "platform/ui/namelabel.h"
#include "platform/ui/screenroom.h"
#include "platform/ui/taborder.h"
#include "platform/ui/textspinbutton.h"
#include "res/stringtable.h"
#include "settings/ui/typedelementcombo.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

using namespace syssettings;
using platform::FromGbk;
using platform::ToGbk;

namespace {
QLineEdit* NumberEdit(const char* id, QWidget* parent)
{
    auto* e = platform::Named(new QLineEdit(parent), id);
    e->setFixedWidth(70);
    return e;
}

// Ties the spin to its edit and limits it to lo..hi. Row recognises the pair by this buddy, so the
// spin has to be listed directly after its edit there.
platform::TextSpinButton* Spin(const char* id, QLineEdit* buddy, int lo, int hi, QWidget* parent)
{
    auto* s = platform::Named(new platform::TextSpinButton(parent), id);
    s->SetBuddy(buddy);
    s->SetFormat(platform::kUnsignedNumber, 32);
    s->SetRange(lo, hi);
    return s;
}

// `widgets` side by side from the left; a spin stands against its buddy, the
// widget before it.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    // For {label, edit, spin} the label is added alone, then edit and spin as one unit, and the
    // extra step forward keeps the spin from being added a second time.
    for (auto w = widgets.begin(); w != widgets.end(); ++w) {
        (*w)->setParent(row);
        auto* spin = w + 1 != widgets.end() ? qobject_cast<platform::TextSpinButton*>(w[1]) : nullptr;
        if (spin && spin->Buddy() == *w) {
            spin->setParent(row);
            h->addLayout(platform::EditWithSpin(spin->Buddy(), spin));
            ++w;
        } else {
            h->addWidget(*w);
        }
    }
    h->addStretch();
    return row;
}

// A check box, and under its caption the register text it switches with the
// text's direction: the text has the row's room beside nothing but its
// direction.
void AddRegisterRows(QVBoxLayout* column, QWidget* parent, QCheckBox* check, QLabel* text, QLabel* direction)
{
    check->setParent(parent);
    column->addWidget(check);
    QWidget* row = Row(parent, {text, direction});
    // The style tells where the caption of the check box begins, right of its indicator. Used as
    // the left margin, it lines the register text up with the caption in whatever style is
    // running.
    QStyleOptionButton option;
    option.initFrom(check);
    const int caption = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check).left();
    row->layout()->setContentsMargins(caption, 0, 0, 0);
    column->addWidget(row);
}
} // namespace

CSystemSettingsDlg::CSystemSettingsDlg(CZR24TextDoc& doc, bool addressTableMode, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_bAddressTableMode(addressTableMode)
{
    setObjectName(QStringLiteral("151"));
    setWindowTitle(QStringLiteral("设置VX4600系列"));
    platform::SelectFirstEditOnOpen(this);
    platform::KeepWithinScreen(this);
    // The two groups side by side, the buttons under them: the dialog stays
    // within the frame's height whatever the Chinese face.
    auto* top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);

    // VX4600系统参数: home screen, time-out, the screen saver, the project lock.
    auto* system = new QGroupBox(QStringLiteral("VX4600系统参数"), this);
    auto* sys = new QVBoxLayout(system);
    m_homeScreenEdit = NumberEdit("1118", system);
    m_homeScreenSpin = Spin("1119", m_homeScreenEdit, kMinScreen, kMaxScreen, system);
    sys->addWidget(Row(system, {new QLabel(QStringLiteral("主控画面号:")), m_homeScreenEdit, m_homeScreenSpin}));
    m_timeoutEdit = NumberEdit("1251", system);
    m_timeoutSpin = Spin("1249", m_timeoutEdit, kMinTimeout, kMaxTimeout, system);
    sys->addWidget(Row(system, {new QLabel(QStringLiteral("超时时间:")), m_timeoutEdit, m_timeoutSpin,
                                new QLabel(QStringLiteral("毫秒   (100-1000   毫秒)"))}));

    auto* saver = new QGroupBox(QStringLiteral("屏幕保护"), system);
    auto* sav = new QVBoxLayout(saver);
    // The index of an item is the saver time code kept in m_values.saverTime, so the order of the
    // items is fixed: 0 is 无, 3 is 10分钟后.
    m_saverTimeBox = platform::Named(new QComboBox(saver), "1120");
    for (const char* t :
         {"无", "3分钟后", "5分钟后", "10分钟后", "15分钟后", "20分钟后", "30分钟后", "45分钟后", "一小时后"})
        m_saverTimeBox->addItem(QString::fromUtf8(t));
    sav->addWidget(Row(saver, {new QLabel(QStringLiteral("屏幕保护时间:")), m_saverTimeBox}));
    m_showScreen = platform::Named(new QRadioButton(QStringLiteral("显示画面:")), "1127");
    m_saverScreenEdit = NumberEdit("1122", saver);
    m_saverScreenSpin = Spin("1123", m_saverScreenEdit, kMinScreen, kMaxScreen, saver);
    sav->addWidget(Row(saver, {m_showScreen, m_saverScreenEdit, m_saverScreenSpin}));
    m_backlightOff = platform::Named(new QRadioButton(QStringLiteral("关闭背景光"), saver), "1121");
    sav->addWidget(m_backlightOff);
    // The two modes stand under different parents: a group keeps them exclusive.
    auto* saverModes = new QButtonGroup(saver);
    saverModes->addButton(m_showScreen);
    saverModes->addButton(m_backlightOff);
    sys->addWidget(saver);

    auto* lock = new QGroupBox(QStringLiteral("工程加密"), system);
    auto* lk = new QVBoxLayout(lock);
    m_encryptCheck = platform::Named(new QCheckBox(QStringLiteral("加密工程"), lock), "1231");
    lk->addWidget(m_encryptCheck);
    m_passwordEdit = NumberEdit("1250", lock);
    // Only digits can be typed, which keeps out signs and letters; the range of the number is
    // checked in ReadFields.
    m_passwordEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_passwordEdit));
    m_passwordSpin = Spin("1248", m_passwordEdit, 10, 50, lock);
    m_passwordSpin->hide();
    m_passwordSpin->setEnabled(false);
    lk->addWidget(Row(lock, {new QLabel(QStringLiteral("输入4位数字密码")), m_passwordEdit}));
    sys->addWidget(lock);
    sys->addStretch();
    columns->addWidget(system);

    // VX4600系列控制 / 画面交互控制: the control register pair.
    auto* control = new QGroupBox(QStringLiteral("VX4600系列控制"), this);
    auto* ctl = new QVBoxLayout(control);
    auto* exchange = new QGroupBox(QStringLiteral("画面交互控制"), control);
    auto* ex = new QVBoxLayout(exchange);
    m_groupBox = platform::Named(new platform::EventComboBox(false, exchange), "1089");
    m_elementBox = platform::Named(new platform::EventComboBox(true, exchange), "1212");
    for (platform::EventComboBox* box : {m_groupBox, m_elementBox})
        platform::MakeNameBox(box);
    // The group above the element, so that both names have the row's room.
    auto* names = new QWidget(exchange);
    auto* namesGrid = new QGridLayout(names);
    namesGrid->setContentsMargins(0, 0, 0, 0);
    namesGrid->addWidget(new QLabel(QStringLiteral("元件组名:"), names), 0, 0);
    namesGrid->addWidget(m_groupBox, 0, 1);
    namesGrid->addWidget(new QLabel(QStringLiteral("元件名:"), names), 1, 0);
    namesGrid->addWidget(m_elementBox, 1, 1);
    namesGrid->setColumnStretch(2, 1);
    ex->addWidget(names);
    m_stationEdit = NumberEdit("1061", exchange);
    m_stationSpin = Spin("1075", m_stationEdit, kMinStation, kMaxStation, exchange);
    m_portGroup = platform::Named(new QGroupBox(QStringLiteral("通信口"), exchange), "1225");
    auto* ports = new QHBoxLayout(m_portGroup);
    m_rs232 = platform::Named(new QRadioButton(QStringLiteral("RS232"), m_portGroup), "1227");
    m_rs485 = platform::Named(new QRadioButton(QStringLiteral("RS485"), m_portGroup), "1165");
    ports->addWidget(m_rs232);
    ports->addWidget(m_rs485);
    ex->addWidget(Row(exchange, {new QLabel(QStringLiteral("局号:")), m_stationEdit, m_stationSpin, m_portGroup}));
    m_autoSwitchCheck = platform::Named(new QCheckBox(QStringLiteral("自动变换显示画面:")), "1014");
    m_autoSwitchText = platform::Named(new platform::NameLabel, "1108");
    m_autoSwitchArrow = platform::Named(new QLabel(QStringLiteral("(VX4600 <- PLC)")), "1128");
    AddRegisterRows(ex, exchange, m_autoSwitchCheck, m_autoSwitchText, m_autoSwitchArrow);
    m_clearCheck = platform::Named(new QCheckBox(QStringLiteral("变换后清零"), exchange), "1230");
    ex->addWidget(m_clearCheck);
    m_reportCheck = platform::Named(new QCheckBox(QStringLiteral("报告当前画面号:")), "1015");
    m_reportText = platform::Named(new platform::NameLabel, "1109");
    m_reportArrow = platform::Named(new QLabel(QStringLiteral("(VX4600 -> PLC)")), "1130");
    AddRegisterRows(ex, exchange, m_reportCheck, m_reportText, m_reportArrow);
    ctl->addWidget(exchange);
    ctl->addStretch();
    columns->addWidget(control);

    const platform::DialogButtons okCancel = platform::NewOkCancel(this);
    top->addWidget(Row(this, {okCancel.ok, okCancel.cancel}));

    // clicked and activated come from the user only, so ShowFields and OnInitDialog can set marks
    // and indexes without running these handlers.
    connect(okCancel.ok, &QPushButton::clicked, this, &CSystemSettingsDlg::OnOK);
    connect(okCancel.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_showScreen, &QRadioButton::clicked, this, &CSystemSettingsDlg::OnShowScreen);
    connect(m_backlightOff, &QRadioButton::clicked, this, &CSystemSettingsDlg::OnBacklightOff);
    connect(m_saverTimeBox, &QComboBox::activated, this, &CSystemSettingsDlg::OnSelchangeSaverTime);
    connect(m_autoSwitchCheck, &QCheckBox::clicked, this, &CSystemSettingsDlg::OnAutoSwitch);
    connect(m_reportCheck, &QCheckBox::clicked, this, &CSystemSettingsDlg::OnReportScreen);
    // Unlike clicked, textChanged also fires on setText. OnChangeNumber therefore needs m_bSetUp
    // and m_bShowing to tell typing from the dialog's own writing.
    for (QLineEdit* e : {m_homeScreenEdit, m_saverScreenEdit, m_stationEdit, m_passwordEdit, m_timeoutEdit})
        connect(e, &QLineEdit::textChanged, this, &CSystemSettingsDlg::OnChangeNumber);
    // A pick in an open list sets its index once the list has closed: the
    // close-ups are handled after that.
    connect(m_groupBox, &platform::EventComboBox::SelChange, this, [this](bool open) {
        if (!open)
            OnSelchangeElementGroup();
    });
    connect(m_groupBox, &platform::EventComboBox::CloseUp, this, &CSystemSettingsDlg::OnSelchangeElementGroup,
            Qt::QueuedConnection);
    connect(m_elementBox, &platform::EventComboBox::DropDown, this, &CSystemSettingsDlg::OnDropdownElementName);
    connect(m_elementBox, &platform::EventComboBox::SelChange, this, [this](bool open) {
        if (!open)
            OnSelchangeElementName(false);
    });
    TypedFollowsHighlight(m_elementBox, m_strTyped, this);
    connect(m_elementBox, &platform::EventComboBox::EditChange, this, &CSystemSettingsDlg::OnEditchangeElementName);
    connect(m_elementBox, &platform::EventComboBox::CloseUp, this, &CSystemSettingsDlg::OnCloseupElementName,
            Qt::QueuedConnection);
    // Text typed but not taken over is replaced by the kept element name when the focus leaves.
    connect(m_elementBox, &platform::EventComboBox::KillFocus, this,
            [this] { m_elementBox->ShowKept(FromGbk(m_values.element)); });
    connect(m_rs232, &QRadioButton::clicked, this, &CSystemSettingsDlg::OnRs232);
    connect(m_rs485, &QRadioButton::clicked, this, &CSystemSettingsDlg::OnRs485);
    // Has to come after all controls exist, since it fills and enables them.
    OnInitDialog();
    platform::SetReadingTabOrder(this);
}

// Goes by the group the box shows, which can be ahead of m_values.group until
// OnSelchangeElementGroup has run.
const std::vector<AddressElement>& CSystemSettingsDlg::SelectedGroupList() const
{
    return ElementsOf(m_doc.m_addressTable, ToGbk(m_groupBox->SelectedText()));
}

// Goes by the group already taken into m_values, the one m_values.element was chosen from.
const std::vector<AddressElement>& CSystemSettingsDlg::GroupNameList() const
{
    return ElementsOf(m_doc.m_addressTable, m_values.group);
}

// Depends on m_values.autoSwitch and m_values.report, so it has to run again after either changes.
// The radio buttons are set along with their group box.
void CSystemSettingsDlg::ApplyControlRule()
{
    const ControlEnables e = ControlRule(m_values.autoSwitch, m_values.report, m_bAddressTableMode);
    m_groupBox->setEnabled(e.group);
    m_elementBox->setEnabled(e.element);
    m_portGroup->setEnabled(e.port);
    m_rs232->setEnabled(e.port);
    m_rs485->setEnabled(e.port);
    m_stationEdit->setEnabled(e.station);
    m_stationSpin->setEnabled(e.station);
}

// Overrides ApplyControlRule when the selected group has no elements and so offers no control
// register. It is called after that rule, which would otherwise enable the controls again.
void CSystemSettingsDlg::DisableControlRegister()
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_groupBox, m_stationSpin, m_stationEdit, m_elementBox,
                                                      m_portGroup, m_rs232, m_rs485})
        w->setEnabled(false);
}

// Fills m_values and the controls from the document. The order matters: the group decides the
// element list, the list decides the element, and the element decides the texts and whether the
// report can stay on.
void CSystemSettingsDlg::OnInitDialog()
{
    const CZR24TextDoc& doc = m_doc;
    m_values.password = doc.m_nProjectPassword;
    m_values.timeout = doc.m_nTimeout;
    m_saverScreenEdit->setEnabled(doc.m_nSaverMode != 1);
    m_saverScreenSpin->setEnabled(doc.m_nSaverMode != 1);
    m_values.autoSwitch = doc.m_bAutoSwitchScreen;
    m_values.report = doc.m_bReportScreen;
    m_values.encrypt = doc.m_bEncryptProject;
    m_autoSwitchArrow->setEnabled(m_values.autoSwitch);
    m_reportArrow->setEnabled(m_values.report);
    // The control port counts only while one of the two exchanges is on; with both off the
    // project's default port is shown.
    m_values.port = m_values.autoSwitch || m_values.report ? doc.m_nControlPort : doc.m_nDefaultPort;

    m_groupBox->clear();
    m_elementBox->clear();
    // The boxes and the texts that name the element ask for the widest name
    // of every word group, so that the dialog has room for a name picked later.
    const NameChoices choices = NameChoicesOf(doc.m_addressTable, {16});
    m_groupBox->addItems(choices.groups->Names());
    OfferNameChoices(choices, m_groupBox, m_elementBox);
    // Each text is the text of an element without a name, then the name.
    const QString before = FromGbk(AutoSwitchText({AddressElement()}, 0));
    for (platform::NameLabel* label : {m_autoSwitchText, m_reportText})
        label->SetNameChoices(choices.elements, before);
    // The stored group is looked up by its exact text. If it is empty or no longer in the list,
    // the first group takes its place, or none when the address table offers no groups.
    const int named = m_groupBox->findText(FromGbk(doc.m_strControlGroup), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (named >= 0 && !doc.m_strControlGroup.isEmpty()) {
        m_groupBox->setCurrentIndex(named);
        m_values.group = doc.m_strControlGroup;
    } else {
        m_groupBox->setCurrentIndex(m_groupBox->count() ? 0 : -1);
        m_values.group = ToGbk(m_groupBox->SelectedText());
    }
    const std::vector<AddressElement>& list = GroupNameList();
    // An element missing from the group falls back to the group's first one. In an empty group p
    // stays -1 and the element box stays empty.
    int p = IndexOfElement(list, doc.m_strControlElement);
    if (p < 0 && !list.empty())
        p = 0;
    if (p >= 0) {
        m_values.element = list[size_t(p)].name;
        m_elementBox->SetOnly(FromGbk(m_values.element));
    }

    m_strAutoSwitchText.clear();
    m_strReportText.clear();
    m_clearCheck->setEnabled(m_values.autoSwitch != 0);
    m_values.clearAfterSwitch = doc.m_bClearAfterSwitch;
    // Runs before ApplyControlRule because it may switch the report off, and the rule must see the
    // final value.
    BuildTexts(list, p);
    ApplyControlRule();

    m_values.saverMode = doc.m_nSaverMode;
    m_values.saverScreen = doc.m_nSaverScreen;
    m_values.homeScreen = doc.m_nHomeScreen;
    m_values.station = doc.m_nStation;
    m_values.saverTime = doc.m_nSaverTime;
    m_showScreen->setEnabled(m_values.saverTime != 0);
    m_backlightOff->setEnabled(m_values.saverTime != 0);
    // A code outside the list leaves the box without a selection, while m_values.saverTime keeps
    // the document's number until the user picks a time.
    m_saverTimeBox->setCurrentIndex(m_values.saverTime >= 0 && m_values.saverTime < kSaverTimeCodes ? m_values.saverTime
                                                                                                    : -1);
    // From here on the number handlers act; ShowFields still holds them off while it fills the
    // edits.
    m_bSetUp = 1;
    ShowFields();
}

// Moves the controls into m_values and returns false at the first number that is unreadable or out
// of range. Fields before the bad one are stored by then: with a good station and a bad time-out,
// the new station is already in m_values. Callers therefore keep a copy and put it back on
// failure.
bool CSystemSettingsDlg::ReadFields(bool typing)
{
    struct Field {
        QLineEdit* edit;
        int* value;
        int min, max;
    };
    const Field fields[] = {
        {m_stationEdit, &m_values.station, kMinStation, kMaxStation},
        {m_homeScreenEdit, &m_values.homeScreen, kMinScreen, kMaxScreen},
        {m_saverScreenEdit, &m_values.saverScreen, kMinScreen, kMaxScreen},
        {m_passwordEdit, &m_values.password, kMinPassword, kMaxPassword},
        {m_timeoutEdit, &m_values.timeout, kMinTimeout, kMaxTimeout},
    };
    for (const Field& f : fields) {
        int value = 0;
        if (!platform::DdxInt(f.edit->text(), value))
            return false;
        // While typing, a time-out may pass through values below its minimum: going by the label's
        // 100-1000, the 5 and the 50 on the way to 500 would otherwise be refused. OnOK reads with
        // typing false, so a time-out left too small is still caught there.
        const bool pending = typing && f.edit == m_timeoutEdit && value >= 0 && value < f.min;
        if (!pending && !platform::DdvMinMax(value, f.min, f.max))
            return false;
        *f.value = value;
    }
    // With neither button of a pair checked, the mode or port in m_values stays as it was.
    m_values.saverMode = m_showScreen->isChecked() ? 0 : (m_backlightOff->isChecked() ? 1 : m_values.saverMode);
    m_values.port = m_rs232->isChecked() ? 0 : (m_rs485->isChecked() ? 1 : m_values.port);
    m_values.autoSwitch = m_autoSwitchCheck->isChecked() ? 1 : 0;
    m_values.report = m_reportCheck->isChecked() ? 1 : 0;
    m_values.clearAfterSwitch = m_clearCheck->isChecked() ? 1 : 0;
    m_values.encrypt = m_encryptCheck->isChecked() ? 1 : 0;
    return true;
}

// Brings the controls into line with m_values and the two register texts. m_bShowing covers the
// whole pass, because otherwise the first setText would start OnChangeNumber, which would read
// edits not yet refreshed.
void CSystemSettingsDlg::ShowFields()
{
    m_bShowing = true;
    // An edit that already shows the number is left alone, since setText would move the caret to
    // the end while the user types in the middle.
    auto put = [](QLineEdit* e, int v) {
        if (e->text() != QString::number(v))
            e->setText(QString::number(v));
    };
    put(m_stationEdit, m_values.station);
    put(m_homeScreenEdit, m_values.homeScreen);
    put(m_saverScreenEdit, m_values.saverScreen);
    put(m_passwordEdit, m_values.password);
    put(m_timeoutEdit, m_values.timeout);
    m_showScreen->setAutoExclusive(false);
    m_backlightOff->setAutoExclusive(false);
    m_showScreen->setChecked(m_values.saverMode == 0);
    m_backlightOff->setChecked(m_values.saverMode == 1);
    m_showScreen->setAutoExclusive(true);
    m_backlightOff->setAutoExclusive(true);
    // An auto-exclusive button that is checked cannot be unchecked by itself. With the rule
    // lifted, both can be cleared when the port is neither 0 nor 1.
    m_rs232->setAutoExclusive(false);
    m_rs485->setAutoExclusive(false);
    m_rs232->setChecked(m_values.port == 0);
    m_rs485->setChecked(m_values.port == 1);
    m_rs232->setAutoExclusive(true);
    m_rs485->setAutoExclusive(true);
    m_autoSwitchCheck->setChecked(m_values.autoSwitch != 0);
    m_reportCheck->setChecked(m_values.report != 0);
    m_clearCheck->setChecked(m_values.clearAfterSwitch != 0);
    m_encryptCheck->setChecked(m_values.encrypt != 0);
    m_autoSwitchText->setText(FromGbk(m_strAutoSwitchText));
    m_reportText->setText(FromGbk(m_strReportText));
    m_bShowing = false;
}

// Without a saver time neither mode can be chosen. The screen number also needs mode 0, taken from
// m_values.saverMode, which the two mode handlers keep current.
void CSystemSettingsDlg::OnSelchangeSaverTime()
{
    m_values.saverTime = m_saverTimeBox->currentIndex();
    const bool on = m_values.saverTime != 0;
    m_showScreen->setEnabled(on);
    m_backlightOff->setEnabled(on);
    m_saverScreenEdit->setEnabled(on && m_values.saverMode == 0);
    m_saverScreenSpin->setEnabled(on && m_values.saverMode == 0);
}

void CSystemSettingsDlg::OnShowScreen()
{
    m_saverScreenEdit->setEnabled(true);
    m_saverScreenSpin->setEnabled(true);
    m_values.saverMode = 0;
}

void CSystemSettingsDlg::OnBacklightOff()
{
    m_saverScreenEdit->setEnabled(false);
    m_saverScreenSpin->setEnabled(false);
    m_values.saverMode = 1;
}

// Takes every field in after each change of a number. If one is refused, m_values goes back to its
// earlier state and ShowFields puts the old numbers into the edits: 500 extended to 5000 in the
// time-out box, beyond the label's 1000, turns back into 500.
void CSystemSettingsDlg::OnChangeNumber()
{
    if (!m_bSetUp || m_bShowing)
        return;
    const SystemSettings previous = m_values;
    if (!ReadFields(true))
        m_values = previous;
    ShowFields();
}

void CSystemSettingsDlg::OnRs232()
{
    m_values.port = 0;
}

void CSystemSettingsDlg::OnRs485()
{
    m_values.port = 1;
}

// Follows a click on the automatic screen change. If ReadFields refuses a number, the earlier
// values return and ShowFields undoes the click as well. Otherwise the arrow, the register
// controls, the clear option and the text are set to match the new state.
void CSystemSettingsDlg::OnAutoSwitch()
{
    const SystemSettings previous = m_values;
    if (!ReadFields(true))
        m_values = previous;
    m_autoSwitchArrow->setEnabled(m_values.autoSwitch);
    ApplyControlRule();
    if (!m_values.autoSwitch) {
        m_strAutoSwitchText.clear();
        // Clearing after the change has a meaning only while the automatic change is on, so it
        // goes off with it.
        m_values.clearAfterSwitch = 0;
        m_clearCheck->setEnabled(false);
    } else {
        m_clearCheck->setEnabled(true);
        // A group without elements gives no register to read the screen number from, so the switch
        // just set is taken back together with all that depends on it.
        if (SelectedGroupList().empty()) {
            m_strAutoSwitchText.clear();
            m_values.autoSwitch = 0;
            m_autoSwitchArrow->setEnabled(false);
            m_values.clearAfterSwitch = 0;
            m_clearCheck->setEnabled(false);
            DisableControlRegister();
        } else if (m_elementBox->currentIndex() >= 0) {
            m_strAutoSwitchText = platform::LoadStringGbk(61357) + ToGbk(m_elementBox->SelectedText());
        }
    }
    ShowFields();
}

// Follows a click on the screen report, with the same way back on a refused number as
// OnAutoSwitch. The report uses the register after the chosen element, so the element's place in
// its group decides whether it can be on.
void CSystemSettingsDlg::OnReportScreen()
{
    const SystemSettings previous = m_values;
    if (!ReadFields(true))
        m_values = previous;
    m_reportArrow->setEnabled(m_values.report);
    ApplyControlRule();
    if (!m_values.report) {
        m_strReportText.clear();
    } else {
        const std::vector<AddressElement>& list = SelectedGroupList();
        const QByteArray chosen = ToGbk(m_elementBox->SelectedText());
        const int p = IndexOfElement(list, chosen);
        // In a group of three elements, the ones at index 0 and 1 can report, because p + 1 is
        // still below 3; index 2 cannot. The empty group is tested first, as it also has to
        // disable the register controls.
        if (list.empty()) {
            m_strReportText.clear();
            m_values.report = 0;
            m_reportArrow->setEnabled(false);
            DisableControlRegister();
        } else if (p >= 0 && p + 1 < int(list.size())) {
            m_strReportText = ReportText(list, p);
        } else if (p >= 0) {
            // The last element has no register after it to report to.
            m_strReportText.clear();
            m_values.report = 0;
            m_reportArrow->setEnabled(false);
        } else {
            // A name that is not in the group's list has no known neighbour, so the text shows the
            // chosen name itself.
            m_strReportText = platform::LoadStringGbk(61357) + chosen;
        }
    }
    ShowFields();
}

// Both a selection change and the queued close-up of the list lead here. Comparing with
// m_values.group makes the second call for one pick return early, so an element chosen in between
// is not reset to the first.
void CSystemSettingsDlg::OnSelchangeElementGroup()
{
    if (m_groupBox->currentIndex() < 0)
        return;
    const QByteArray group = ToGbk(m_groupBox->SelectedText());
    if (group == m_values.group)
        return;
    const std::vector<AddressElement>& list = ElementsOf(m_doc.m_addressTable, group);
    // A new group starts at its first element, and the texts of the exchanges that are on follow
    // it. An empty group leaves the element and the texts as they were.
    if (!list.empty()) {
        m_values.element = list.front().name;
        m_elementBox->SetOnly(FromGbk(m_values.element));
        if (m_values.autoSwitch)
            m_strAutoSwitchText = AutoSwitchText(list, 0);
        if (m_values.report) {
            // The report of element 0 needs element 1, so a group of one element switches it off.
            if (list.size() >= 2) {
                m_strReportText = ReportText(list, 0);
            } else {
                m_values.report = 0;
                m_strReportText.clear();
            }
        }
    }
    m_values.group = group;
    ShowFields();
}

// Rebuilds the texts of the exchanges that are on for element p of the list; the text of one that
// is off is not touched. It can change m_values.report, so ShowFields has to follow for the check
// box to show it.
void CSystemSettingsDlg::BuildTexts(const std::vector<AddressElement>& list, int p)
{
    if (m_values.autoSwitch)
        m_strAutoSwitchText = AutoSwitchText(list, p);
    if (!m_values.report)
        return;
    if (p >= 0 && p + 1 < int(list.size())) {
        m_strReportText = ReportText(list, p);
    } else {
        // No register after the element to report to: the report is off.
        m_strReportText.clear();
        m_values.report = 0;
        m_reportArrow->setEnabled(false);
    }
}

// Hands the elements of the shown group to the box as its list opens. The selected name is taken
// into m_values.element first, so that the index passed on is that of the name on show.
void CSystemSettingsDlg::OnDropdownElementName()
{
    const std::vector<AddressElement>& list = SelectedGroupList();
    if (m_elementBox->currentIndex() >= 0)
        m_values.element = ToGbk(m_elementBox->SelectedText());
    ListElements(m_elementBox, list, IndexOfElement(list, m_values.element), m_bTypingMark != 0);
}

void CSystemSettingsDlg::OnSelchangeElementName(bool listOpen)
{
    // While the list is open a move of the highlight is only noted in m_strTyped; the element
    // itself changes once the list has closed.
    if (listOpen) {
        if (m_elementBox->currentIndex() >= 0)
            m_strTyped = ToGbk(m_elementBox->SelectedText());
        return;
    }
    const std::vector<AddressElement>& list = SelectedGroupList();
    const bool selected = m_elementBox->currentIndex() >= 0;
    // The selected item comes first, then a typed text that names an element of the group. If
    // neither applies, the kept element stays, so an unknown text cannot replace it.
    QByteArray name = m_values.element;
    if (selected)
        name = ToGbk(m_elementBox->SelectedText());
    else if (IndexOfElement(list, m_strTyped) >= 0)
        name = m_strTyped;
    m_elementBox->SetOnly(FromGbk(name));
    m_values.element = name;
    BuildTexts(list, IndexOfElement(list, name));
    ShowFields();
}

// Keeps what is typed without touching m_values.element. Completion starts only when
// IndexOfElement finds the text in the current group; m_bTypingMark is passed along so that
// OnCloseupElementName can tell typing from a pick.
void CSystemSettingsDlg::OnEditchangeElementName(const QString& text)
{
    m_strTyped = ToGbk(text);
    const int k = IndexOfElement(GroupNameList(), m_strTyped);
    if (k >= 0)
        ShowCompletedName(m_elementBox, text, k, m_strTyped, m_bTypingMark);
}

// Settles the element after the list has closed. The connection is queued, so the box already has
// its final index here. Without the typing mark the selected item counts, with it the typed text.
void CSystemSettingsDlg::OnCloseupElementName()
{
    if (!m_bTypingMark) {
        // A pick in the open list takes effect as the list closes.
        if (m_elementBox->currentIndex() >= 0 && ToGbk(m_elementBox->SelectedText()) != m_values.element)
            OnSelchangeElementName(false);
        else if (m_elementBox->currentIndex() >= 0)
            m_elementBox->SetOnly(FromGbk(m_values.element));
        return;
    }
    // After typing, a known name becomes the element and the texts follow it; any other text gives
    // way to the kept name.
    const std::vector<AddressElement>& list = GroupNameList();
    const int k = IndexOfElement(list, m_strTyped);
    if (k >= 0) {
        m_values.element = m_strTyped;
        m_elementBox->SetOnly(FromGbk(m_values.element));
        BuildTexts(list, k);
        ShowFields();
    } else {
        m_elementBox->SetOnly(FromGbk(m_values.element));
    }
    // Cleared on both outcomes, so that the next close-up is handled as a pick again.
    m_bTypingMark = 0;
}

// A refused number leaves the dialog open with the document unchanged. The edits are not refreshed
// here, so the user's entry stays on show to be corrected.
void CSystemSettingsDlg::OnOK()
{
    // Every field is checked before anything reaches the document.
    const SystemSettings previous = m_values;
    if (!ReadFields(false)) {
        m_values = previous;
        return;
    }
    // Stored before accept(), so the document already holds the new values when the dialog reports
    // that it was accepted.
    StoreDialogValues(m_values, m_doc);
    accept();
}
