// Element names typed one key at a time, as the keyboard delivers them, into
// every typed element-name box: on the pages of the editor made for the
// shipped "ModbusRTU" device and in the dialogs. Its groups hold names that
// begin with other names (HR1, HR10, HR110; Q1, Q10, Q110).
#include "common/testeditorcontext.h"
#include "devices/ui/addressgridctrl.h"
#include "devices/ui/presetdyntextdlg.h"
#include "devices/ui/presetelementselector.h"
#include "devices/ui/presetregisterdlg.h"
#include "editorfixture.h"
#include "model/cchartelement.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "platform/message.h"
#include "platform/ui/eventcombobox.h"
#include "settings/alarmgrid.h"
#include "settings/ui/calarmlistctrl.h"
#include "settings/ui/calarmlistdlg.h"
#include "settings/ui/ccopyregisterdlg.h"
#include "settings/ui/celementselectdlg.h"
#include "settings/ui/cglobalbuttonsdlg.h"
#include "settings/ui/cglobalkeyselectdlg.h"
#include "settings/ui/csystemsettingsdlg.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

using namespace res;
using platform::EventComboBox;

namespace {

// The box a case types into, the window that holds it (a dialog of the
// case's own, or the main frame) and what the box's owner has stored.
struct Owner {
    std::unique_ptr<QWidget> dialog;
    EventComboBox* box = nullptr;
    std::function<QByteArray()> stored;
};

struct TypedNames;

// A case: how its box is had, and whether a name typed whole is stored at
// once (pages, the picker) or when its list closes on it (the other dialogs).
struct Case {
    const char* what;
    std::function<Owner(TypedNames&)> open;
    const char* prefix; // a name; a further "0" makes another ("HR1", "HR10")
    bool atOnce;
};

struct TypedNames : EditorFixture {
    void SetUp() override
    {
        EditorFixture::SetUp();
        NewProject();
        context = std::make_unique<TestEditorContext>(*doc);
    }
    void TearDown() override
    {
        owner = Owner();
        context.reset();
        EditorFixture::TearDown();
    }

    // The page of the element placed with tool `tool`: its name box and the
    // element's name.
    template <class E> Owner Page(int tool)
    {
        const int n = placed++; // each on a free spot of the panel
        auto* element = dynamic_cast<E*>(Place(tool, {3 + 60 * (n % 3), 3 + 20 * (n / 3)}));
        EXPECT_NE(element, nullptr);
        Owner o;
        for (auto* box : frame->findChildren<EventComboBox*>())
            if (box->isVisible() && (box->objectName() == "1211" || box->objectName() == "1212"))
                o.box = box;
        o.stored = [element] { return element ? element->m_strElement : QByteArray(); };
        return o;
    }
    template <class D> static Owner Dialog(std::unique_ptr<D> dlg, const char* id)
    {
        Owner o;
        o.box = dlg->template findChild<EventComboBox*>(QString::fromLatin1(id));
        dlg->show();
        o.dialog = std::move(dlg);
        return o;
    }

    // Gives `box` the keyboard with its text selected, as a click and a
    // select-all leave it.
    void StartTyping(EventComboBox* box)
    {
        QWidget* top = box->window();
        QApplication::setActiveWindow(top);
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        box->setFocus();
        box->lineEdit()->selectAll();
    }
    // One key, delivered where the keyboard sends it: to the open list's
    // window, which holds the keyboard, else to the box's window.
    template <class K> void Key(EventComboBox* box, K key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick((popup ? popup : box->window())->windowHandle(), key, modifiers);
        QCoreApplication::processEvents(); // handlers queued after a close-up
    }

    // A click on the canvas as the window system delivers it: an open list
    // of any window takes it first.
    void ClickCanvas()
    {
        QWindow* window = canvas->window()->windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(canvas->mapToGlobal(QPoint(10, 10))));
        QCoreApplication::processEvents();
    }

    void TypeNames(const Case& c);

    std::unique_ptr<TestEditorContext> context;
    Owner owner;
    int placed = 0;
};

QString Highlighted(const EventComboBox* box)
{
    return box->view()->currentIndex().data().toString();
}

const QByteArray kHoldingRegisters = "\xb1\xa3\xb3\xd6\xbc\xc4\xb4\xe6\xc6\xf7"; // 保持寄存器

const Case kCases[] = {
    {"register page", [](TypedNames& t) { return t.Page<CRegisterElement>(ID_TOOL_REGISTER); }, "HR1", true},
    {"bar graph page", [](TypedNames& t) { return t.Page<CChartElement>(ID_TOOL_BAR_GRAPH); }, "HR1", true},
    {"trend chart page", [](TypedNames& t) { return t.Page<CChartElement>(ID_TOOL_TREND_CHART); }, "HR1", true},
    {"function key page", [](TypedNames& t) { return t.Page<CFunctionKeyElement>(ID_TOOL_FUNCTION_KEY); }, "Q1", true},
    {"indicator lamp page", [](TypedNames& t) { return t.Page<CIndicatorLampElement>(ID_TOOL_LAMP); }, "Q1", true},
    {"dynamic text page", [](TypedNames& t) { return t.Page<CTextElement>(ID_TOOL_DYNAMIC_TEXT); }, "Q1", true},
    {"global buttons",
     [](TypedNames& t) {
         auto dlg = std::make_unique<CGlobalButtonsDlg>(*t.context);
         dlg->m_runKeyChoice = [](CGlobalKeySelectDlg& choice) {
             choice.InitKeys(false);
             choice.accept();
             return int(platform::IDOK);
         };
         CGlobalButtonsDlg* d = dlg.get();
         Owner o = TypedNames::Dialog(std::move(dlg), "1211");
         d->findChild<QAbstractButton*>("1142")->click(); // add
         d->findChild<QAbstractButton*>("1027")->click(); // set a register
         o.stored = [d] { return d->Current()->element; };
         return o;
     },
     "HR1", false},
    {"alarm list",
     [](TypedNames& t) {
         auto dlg = std::make_unique<CAlarmListDlg>(*t.doc);
         CAlarmListDlg* d = dlg.get();
         Owner o = TypedNames::Dialog(std::move(dlg), "1214");
         o.stored = [d] {
             const AlarmGrid& grid = d->Grid()->State();
             return grid.Group() ? grid.Group()->elements.at(grid.StartIndex()).name : QByteArray();
         };
         return o;
     },
     "Q1", false},
    {"system settings",
     [](TypedNames& t) {
         auto dlg = std::make_unique<CSystemSettingsDlg>(*t.doc, true);
         CSystemSettingsDlg* d = dlg.get();
         Owner o = TypedNames::Dialog(std::move(dlg), "1212");
         d->findChild<QCheckBox*>("1014")->click(); // the auto-switch register: the boxes come on
         o.stored = [d] { return d->Values().element; };
         return o;
     },
     "HR1", false},
    {"register copy source",
     [](TypedNames& t) {
         RegisterCopyGroup g;
         g.group = kHoldingRegisters;
         g.startElement = "HR0";
         t.doc->m_registerCopyGroups = {g};
         auto dlg = std::make_unique<CCopyRegisterDlg>(*t.doc);
         CCopyRegisterDlg* d = dlg.get();
         Owner o = TypedNames::Dialog(std::move(dlg), "1235");
         o.stored = [d] { return d->Groups().at(0).startElement; };
         return o;
     },
     "HR1", false},
    {"element picker",
     [](TypedNames& t) {
         auto dlg = std::make_unique<CElementSelectDlg>(*t.doc);
         CElementSelectDlg* d = dlg.get();
         Owner o = TypedNames::Dialog(std::move(dlg), "1022");
         o.stored = [d] { return d->ChosenElement(); };
         return o;
     },
     "HR1", true},
    {"dynamic text presets",
     [](TypedNames& t) {
         auto dlg = std::make_unique<CPresetDynTextDlg>(*t.context);
         dlg->OnInitDialog();
         CPresetDynTextDlg* d = dlg.get();
         Owner o = TypedNames::Dialog(std::move(dlg), "1089");
         o.stored = [d] { return d->Selector().ShownElement(); };
         return o;
     },
     "Q1", false},
    {"register presets",
     [](TypedNames& t) {
         auto dlg = std::make_unique<CPresetRegisterDlg>(*t.context);
         dlg->OnInitDialog();
         CPresetRegisterDlg* d = dlg.get();
         Owner o = TypedNames::Dialog(std::move(dlg), "1089");
         o.stored = [d] { return d->Selector().ShownElement(); };
         return o;
     },
     "HR1", false},
};

} // namespace

// Types the case's names one key at a time; an assertion ends only its case.
void TypedNames::TypeNames(const Case& c)
{
    owner = c.open(*this);
    EventComboBox* box = owner.box;
    ASSERT_NE(box, nullptr);
    const QByteArray before = owner.stored();
    const QString prefix = QString::fromLatin1(c.prefix); // "HR1"
    const QString name = prefix + "0";                    // "HR10"
    const QString inner = prefix + "10";                  // "HR110", typed inside "HR10"
    ASSERT_FALSE(before.startsWith(c.prefix));
    StartTyping(box);

    // No inline completion: the edit holds what was typed.
    Key(box, c.prefix[0]);
    EXPECT_EQ(box->lineEdit()->text(), QString(c.prefix[0]));
    EXPECT_FALSE(box->IsDroppedDown());
    for (const char* k = c.prefix + 1; *k; ++k)
        Key(box, *k);
    ASSERT_TRUE(box->IsDroppedDown());
    EXPECT_EQ(box->lineEdit()->text(), prefix);
    EXPECT_EQ(box->lineEdit()->cursorPosition(), prefix.size());
    EXPECT_EQ(Highlighted(box), prefix);
    EXPECT_EQ(owner.stored(), c.atOnce ? prefix.toLatin1() : before);

    // The list is shown: typing goes on in the edit.
    Key(box, '0');
    ASSERT_TRUE(box->IsDroppedDown());
    EXPECT_EQ(box->lineEdit()->text(), name);
    EXPECT_EQ(box->lineEdit()->cursorPosition(), name.size());
    EXPECT_EQ(Highlighted(box), name);
    EXPECT_EQ(owner.stored(), c.atOnce ? name.toLatin1() : before);
    Key(box, Qt::Key_Return);
    ASSERT_FALSE(box->IsDroppedDown());
    EXPECT_EQ(box->currentText(), name);
    EXPECT_EQ(owner.stored(), name.toLatin1());

    // A name completed inside the text keeps the caret where it is.
    Key(box, Qt::Key_Home);
    for (int i = 0; i < prefix.size(); ++i)
        Key(box, Qt::Key_Right);
    Key(box, '1');
    ASSERT_TRUE(box->IsDroppedDown());
    EXPECT_EQ(box->lineEdit()->text(), inner);
    EXPECT_EQ(box->lineEdit()->cursorPosition(), prefix.size() + 1);
    EXPECT_EQ(Highlighted(box), inner);
    EXPECT_EQ(owner.stored(), c.atOnce ? inner.toLatin1() : name.toLatin1());
    Key(box, Qt::Key_Return);
    EXPECT_EQ(owner.stored(), inner.toLatin1());
}

TEST_F(TypedNames, ANameIsTypedWholeWhateverNamesBeginWithIt)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TypeNames(c);
        owner = Owner();
    }
}

TEST_F(TypedNames, AClickInTheOpenListStoresTheName)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        owner = c.open(*this);
        EventComboBox* box = owner.box;
        ASSERT_NE(box, nullptr);
        StartTyping(box);
        QStyleOptionComboBox arrow;
        arrow.initFrom(box);
        arrow.editable = true;
        const QRect button = box->style()->subControlRect(QStyle::CC_ComboBox, &arrow, QStyle::SC_ComboBoxArrow, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, button.center());
        ASSERT_TRUE(box->IsDroppedDown());
        const QString name = QString::fromLatin1(c.prefix) + "5"; // "HR15"
        const QModelIndex entry = box->model()->index(box->findText(name), 0);
        ASSERT_TRUE(entry.isValid());
        box->view()->scrollTo(entry);
        const QPoint at = box->view()->visualRect(entry).center();
        // The pointer travels from the arrow to the entry, so the list takes
        // the release for the click's rather than the opening's.
        QWindow* list = QApplication::activePopupWidget()->windowHandle();
        QTest::mouseMove(list, list->mapFromGlobal(box->mapToGlobal(button.center())));
        QTest::mouseMove(list, list->mapFromGlobal(box->view()->viewport()->mapToGlobal(at)));
        QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        EXPECT_FALSE(box->IsDroppedDown());
        EXPECT_EQ(box->currentText(), name);
        EXPECT_EQ(owner.stored(), name.toLatin1());
        owner = Owner();
    }
}

// Tab and Backtab, as the keyboard sends them.
struct TabKey {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const TabKey kTabKeys[] = {
    {"Tab", Qt::Key_Tab, Qt::NoModifier},
    {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier},
};

TEST_F(TypedNames, TabClosesTheListOnTheTypedNameAndMovesOn)
{
    for (const TabKey& tab : kTabKeys) {
        SCOPED_TRACE(tab.what);
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.what);
            owner = c.open(*this);
            EventComboBox* box = owner.box;
            ASSERT_NE(box, nullptr);
            // Where the key moves the focus from the box with its list closed.
            StartTyping(box);
            Key(box, tab.key, tab.modifiers);
            QWidget* next = QApplication::focusWidget();
            ASSERT_NE(next, nullptr);
            ASSERT_FALSE(next == box || box->isAncestorOf(next));

            StartTyping(box);
            const QString name = QString::fromLatin1(c.prefix) + "0"; // "HR10"
            for (QChar k : name)
                Key(box, k.toLatin1());
            ASSERT_TRUE(box->IsDroppedDown());
            Key(box, tab.key, tab.modifiers);
            EXPECT_FALSE(box->IsDroppedDown());
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(box->currentText(), name);
            EXPECT_EQ(owner.stored(), name.toLatin1());
            EXPECT_EQ(QApplication::focusWidget(), next);

            // The next click reaches the canvas.
            const size_t before = doc->GetElementList().size();
            Run(ID_TOOL_STATIC_TEXT);
            ClickCanvas();
            EXPECT_EQ(doc->GetElementList().size(), before + 1);
            owner = Owner();
        }
    }
}

namespace {

// The copy-to box of the register copy on row `row` of a list of `items`,
// selected; what it keeps is the row's start element, with its cell where
// `withCell`. It is not among kCases: it stores on every selection change in
// the open list, so what it keeps while a name is typed differs from the
// other boxes.
Owner CopyToRow(TypedNames& t, std::vector<RegisterCopyItem> items, int row, bool withCell)
{
    RegisterCopyGroup g;
    g.group = kHoldingRegisters;
    g.startElement = "HR0";
    g.items = std::move(items);
    t.doc->m_registerCopyGroups = {g};
    auto dlg = std::make_unique<CCopyRegisterDlg>(*t.doc);
    CCopyRegisterDlg* d = dlg.get();
    Owner o = TypedNames::Dialog(std::move(dlg), "1022");
    const QRect cell = d->m_list->GetItemRect(row);
    QTest::mouseClick(d->m_list->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
    o.stored = [d, row, withCell] {
        const QByteArray start = d->Groups().at(0).items.at(size_t(row)).startElement;
        return withCell ? start + "/" + d->m_list->GetItemText(row, 3) : start;
    };
    return o;
}

Owner CopyTo(TypedNames& t)
{
    return CopyToRow(t, {{2, 0, "HR0", kHoldingRegisters}}, 0, false);
}

// Every case, and the copy-to box.
std::vector<Case> KeptNameCases()
{
    std::vector<Case> cases(std::begin(kCases), std::end(kCases));
    cases.push_back({"register copy-to", CopyTo, "HR1", false});
    return cases;
}

} // namespace

// What a box is left with: a name its group does not hold, or nothing.
struct LeftText {
    const char* what;
    const char* keys; // typed over the selected text; none empties the box
};
const LeftText kLeftTexts[] = {
    {"a name not in the group", "NOPE"},
    {"emptied", ""},
};

TEST_F(TypedNames, TabFromATextNotInTheGroupShowsTheKeptName)
{
    for (const LeftText& left : kLeftTexts) {
        SCOPED_TRACE(left.what);
        for (const Case& c : KeptNameCases()) {
            SCOPED_TRACE(c.what);
            owner = c.open(*this);
            EventComboBox* box = owner.box;
            ASSERT_NE(box, nullptr);
            const QByteArray kept = owner.stored();
            ASSERT_FALSE(kept.isEmpty());
            // Twice: the second time from the box the first one left.
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(round);
                StartTyping(box);
                const QByteArray keys(left.keys);
                if (keys.isEmpty())
                    Key(box, Qt::Key_Delete);
                for (char k : keys)
                    Key(box, k);
                EXPECT_EQ(box->currentText(), QString::fromLatin1(keys));
                Key(box, Qt::Key_Tab);
                ASSERT_NE(QApplication::focusWidget(), box);
                EXPECT_EQ(owner.stored(), kept);
                EXPECT_EQ(box->currentText(), QString::fromLatin1(kept));
            }
            owner = Owner();
        }
    }
}

TEST_F(TypedNames, TabFromTheOpenListKeepsAndShowsTheHighlightedName)
{
    // The list's close-up may be handled after the focus has left the box.
    for (const Case& c : KeptNameCases()) {
        SCOPED_TRACE(c.what);
        owner = c.open(*this);
        EventComboBox* box = owner.box;
        ASSERT_NE(box, nullptr);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            StartTyping(box);
            Key(box, Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(box->IsDroppedDown());
            Key(box, Qt::Key_Down);
            const QString next = Highlighted(box);
            ASSERT_NE(next, QString::fromLatin1(owner.stored()));
            Key(box, Qt::Key_Tab);
            EXPECT_FALSE(box->IsDroppedDown());
            ASSERT_NE(QApplication::focusWidget(), box);
            EXPECT_EQ(owner.stored(), next.toLatin1());
            EXPECT_EQ(box->currentText(), next);
        }
        owner = Owner();
    }
}

namespace {

// The copy-to box on a row whose start element is not the name both boxes
// of the dialog share.
Owner CopyToAnotherName(TypedNames& t)
{
    return CopyToRow(t, {{2, 0, "HR0", kHoldingRegisters}, {3, 0, "HR5", kHoldingRegisters}}, 1, true);
}

// A way to open a name list and to close it again without moving in it.
struct OpenClose {
    const char* what;
    std::function<void(TypedNames&, EventComboBox*)> open;
    Qt::Key close;
    Qt::KeyboardModifiers closeModifiers;
};

void ClickArrow(EventComboBox* box)
{
    QStyleOptionComboBox arrow;
    arrow.initFrom(box);
    arrow.editable = true;
    const QRect button = box->style()->subControlRect(QStyle::CC_ComboBox, &arrow, QStyle::SC_ComboBoxArrow, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, button.center());
}

const OpenClose kOpenClose[] = {
    {"Alt+Down, Esc", [](TypedNames& t, EventComboBox* b) { t.Key(b, Qt::Key_Down, Qt::AltModifier); },
     Qt::Key_Escape, Qt::NoModifier},
    {"Alt+Down, Alt+Up", [](TypedNames& t, EventComboBox* b) { t.Key(b, Qt::Key_Down, Qt::AltModifier); },
     Qt::Key_Up, Qt::AltModifier},
    {"arrow click, Esc", [](TypedNames&, EventComboBox* b) { ClickArrow(b); }, Qt::Key_Escape, Qt::NoModifier},
};

} // namespace

TEST_F(TypedNames, OpeningAndClosingTheListChangesNothing)
{
    std::vector<Case> cases = KeptNameCases();
    cases.push_back({"register copy-to, a name of its own", CopyToAnotherName, "HR1", false});
    for (const OpenClose& way : kOpenClose) {
        SCOPED_TRACE(way.what);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            [&] { // an assertion ends only its case
                owner = c.open(*this);
                EventComboBox* box = owner.box;
                ASSERT_NE(box, nullptr);
                const QByteArray kept = owner.stored();
                // Twice: the second time from the box the first one left.
                for (int round = 0; round < 2; ++round) {
                    SCOPED_TRACE(round);
                    StartTyping(box);
                    doc->m_bDirty = 0;
                    way.open(*this, box);
                    ASSERT_TRUE(box->IsDroppedDown());
                    EXPECT_EQ(owner.stored(), kept);
                    EXPECT_EQ(doc->m_bDirty, 0) << "the opening moves nothing";
                    Key(box, way.close, way.closeModifiers);
                    ASSERT_FALSE(box->IsDroppedDown());
                    EXPECT_EQ(owner.stored(), kept);
                    EXPECT_EQ(box->currentText(), QString::fromLatin1(kept.split('/').front()));
                }
            }();
            owner = Owner();
        }
    }
}
