// The commands that re-bind the elements and refill the pages leave no page
// showing an element it does not edit: after the address table editor's OK
// or Save the selected element's page shows, bound to it, so that a pick
// there reaches it; with no element selected (a new element is left so, and
// a device change commits the screen, which clears the selection) and after
// a project is opened again, the screen page shows instead.
#include "app/ccjtreectrl.h"
#include "common/messagerecorder.h"
#include "common/namepicks.h"
#include "common/nextdialog.h"
#include "devices/ui/addresstabledlg.h"
#include "editorfixture.h"
#include "model/cfunctionkeyelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "model/datafolders.h"
#include "model/devicefile.h"
#include "pages/cpropertydlg.h"
#include "pages/cscreenpage.h"
#include "platform/gbk.h"
#include "res/stringtable.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {

// A missing button ends only this function, not the test that called it, and the dialog then gets
// no click.
void Press(QDialog* dlg, const char* button)
{
    auto* b = dlg->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

// A device beside the shipped one, with a second group of each width.
const char* const kPlantGroups[] = {"线圈", "一号冷却水泵站启停", "保持寄存器", "一号冷却水泵站运行参数"};

// Builds the same table on each call: SetUp writes it to the device file and the test takes its
// expected names from it.
AddressTable PlantTable()
{
    AddressTable table;
    // Goes by index with kPlantGroups: groups 0 and 1 have width 0, groups 2 and 3 width 16.
    // Indexes 1 and 3 are therefore the second group of their width.
    const int widths[] = {0, 0, 16, 16};
    for (int g = 0; g < 4; ++g) {
        ElementGroup group;
        group.name = platform::ToGbk(QString::fromUtf8(kPlantGroups[g]));
        group.width = widths[g];
        group.coilFlag = group.width == 0 ? 1 : 0;
        group.interval = 1;
        // Names take the group's letter and addresses start at 16 times its index: group 0 holds
        // A0 at 0 and A1 at 1, group 3 holds D0 at 48 and D1 at 49.
        for (int i = 0; i < 2; ++i)
            group.elements.push_back({QByteArray(1, char('A' + g)) + QByteArray::number(i), 16 * g + i, 0});
        table.push_back(group);
    }
    return table;
}

// Declared ahead because Refresh takes it by reference in a function pointer, while the fixture
// itself needs Refresh complete as its parameter type.
struct RefreshedPages;

struct Refresh {
    const char* name;
    void (*run)(RefreshedPages&);
    bool keepsSelection; // else no element is selected afterwards
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const Refresh& r, std::ostream* os)
{
    *os << r.name;
}

// Each test starts with a new project on the device "Plant". Its file has to be written before the
// device is chosen.
struct RefreshedPages : EditorFixture, testing::WithParamInterface<Refresh> {
    void SetUp() override
    {
        EditorFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(UserFolder() + "Device"));
        ASSERT_EQ(WriteDeviceFile(UserFolder() + "Device/PlantCommunication.add", {"ModBus Slave.dll", 1, 30, 1},
                                  PlantTable()),
                  0);
        NewProject();
        ChooseDevice("Plant");
        ASSERT_EQ(doc->m_strDeviceName, "Plant");
    }

    void ChooseDevice(const char* name)
    {
        // The answer is arranged first, since the dialog comes up while the command runs.
        AnswerDeviceDialog(QString::fromLatin1(name));
        Run(res::ID_DEVICE);
    }

    // Clicks the middle of the tree's address table root. A caller sets up OnNextDialog
    // beforehand, so that the dialog this opens is answered.
    void ClickAddressTable()
    {
        CCJTreeCtrl* tree = &frame->GetWorkspaceTree();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(tree->AddressTableRoot()).center());
    }

    // Returns the first visible page, or null when none is; the test prints "none" for that case.
    CPropertyDlg* ShownPage() const
    {
        for (CPropertyDlg* page : view->Pages())
            if (page->isVisible())
                return page;
        return nullptr;
    }

    QTemporaryDir projects;
};

const Refresh kRefreshes[] = {
    {"AddressTableOk",
     [](RefreshedPages& f) {
         OnNextDialog([](QDialog* dlg) { Press(dlg, "1"); });
         f.ClickAddressTable();
     },
     true},
    {"AddressTableSave",
     [](RefreshedPages& f) {
         // Saving goes through the action, and button 2 then closes the dialog, so this covers
         // Save without OK.
         OnNextDialog([](QDialog* dlg) {
             dlg->findChild<QAction*>(QString::number(CAddressTableDlg::ID_SAVE))->trigger();
             Press(dlg, "2");
         });
         f.ClickAddressTable();
     },
     true},
    {"DeviceChangeAndBack",
     [](RefreshedPages& f) {
         // Ends on the device it began with, so what differs afterwards comes from the two changes
         // and not from another address table.
         f.ChooseDevice("ModbusRTU");
         f.ChooseDevice("Plant");
     },
     false},
    {"ProjectOpenedAgain",
     [](RefreshedPages& f) {
         // Saving and opening both use this path. One test runs this nine times in the same
         // temporary folder, so the file of the round before is removed first.
         f.files.path = f.projects.filePath("plant.tdcf");
         QFile::remove(f.files.path);
         f.Run(res::ID_FILE_SAVE_AS);
         // Saving leaves one message. It is checked and cleared here because the test expects no
         // messages after the refresh.
         EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{res::LoadString(61249)});
         MessageRecorder::Instance().Reset();
         f.Run(res::ID_FILE_OPEN);
     },
     false},
};

// The group and element name an element is bound to.
std::pair<QByteArray, QByteArray> AddressOf(const ElementRef& ref)
{
    switch (ref.type) {
    case kFunctionKey: {
        const auto& e = static_cast<const CFunctionKeyElement&>(*ref.element);
        return {e.m_strGroup, e.m_strElement};
    }
    case kRegister: {
        const auto& e = static_cast<const CRegisterElement&>(*ref.element);
        return {e.m_strGroup, e.m_strElement};
    }
    // Stands for the dynamic text, the third kind the test places. Another kind in the test's
    // table needs its own case, as the cast is unchecked.
    default: {
        const auto& e = static_cast<const CTextElement&>(*ref.element);
        return {e.m_strGroup, e.m_strElement};
    }
    }
}

} // namespace

// Runs one refresh over three kinds of element, each selected in two ways or left unselected.
// Where a selection should survive, it picks another group on the shown page and checks that the
// pick reaches that element and no other.
TEST_P(RefreshedPages, TheShownPageEditsTheSelection)
{
    const struct {
        const char* what;
        int tool, kind;
        QPoint at, second;  // where it is placed, and another of its kind
        const char* groups; // the group box of its page
        int pick;           // the group picked there, of kPlantGroups
    } elements[] = {
        {"a register", res::ID_TOOL_REGISTER, kRegister, {2, 95}, {140, 95}, "1089", 3},
        {"a function key", res::ID_TOOL_FUNCTION_KEY, kFunctionKey, {208, 67}, {260, 67}, "1089", 1},
        {"a dynamic text", res::ID_TOOL_DYNAMIC_TEXT, kText, {2, 45}, {2, 120}, "1021", 1},
    };
    enum class Way { Clicked, Placed, GoneTo };
    const struct {
        const char* what;
        Way way;
    } ways[] = {
        {"selected by a click", Way::Clicked},
        {"just placed, so not selected", Way::Placed},
        {"gone to by the download's check, another of its kind after it", Way::GoneTo},
    };
    for (const auto& e : elements) {
        for (const auto& w : ways) {
            SCOPED_TRACE(testing::Message() << e.what << " " << w.what);
            ASSERT_TRUE(view->ResetProject());
            MessageRecorder::Instance().Reset();
            ASSERT_NE(Place(e.tool, e.at), nullptr);
            // Holding the pointer keeps the object alive through the refresh, so its address
            // cannot be reused and comparing pointers later still identifies this element.
            const std::shared_ptr<CPanelElement> element = doc->GetElementList().back().element;
            if (w.way == Way::Clicked)
                Click(e.at + QPoint(3, 3));
            if (w.way == Way::GoneTo) {
                // With two of the kind on the screen, the check below expects the first to be the
                // one selected, not the one placed last.
                ASSERT_NE(Place(e.tool, e.second), nullptr);
                doc->StoreWorkingList(); // the screen holds both, as the download commits it first
                view->GoToElement(0, 0, e.kind);
            }
            ASSERT_EQ(element->m_bSelected, w.way != Way::Placed);

            GetParam().run(*this);
            EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty())
                << MessageRecorder::Instance().texts.join('\n').toStdString();
            const ElementList& list = doc->GetElementList();
            const auto at =
                std::find_if(list.begin(), list.end(), [&](const ElementRef& r) { return r.element == element; });
            CPropertyDlg* shown = ShownPage();
            // Without a selection the screen page must show, and the round ends here. The lookup
            // result is not used in that case, so it is checked only further down.
            if (!GetParam().keepsSelection || w.way == Way::Placed) {
                EXPECT_EQ(shown, static_cast<CPropertyDlg*>(view->m_pScreenPage))
                    << (shown ? shown->objectName().toStdString() : "none");
                continue;
            }
            ASSERT_NE(at, list.end());
            ASSERT_EQ(shown, view->PageOf(*at)) << (shown ? shown->objectName().toStdString() : "none");
            EXPECT_EQ(shown->Element(), element.get());
            // Only the rounds with a second element have another one: entry 1 if the element is
            // entry 0, otherwise entry 0. In the rest the reference stays empty and the checks on
            // it are skipped.
            const ElementRef other = list.size() > 1 ? list[at == list.begin() ? 1 : 0] : ElementRef{};
            const auto otherBefore = other.element ? AddressOf(other) : std::pair<QByteArray, QByteArray>{};

            const AddressTable table = PlantTable();
            const ElementGroup& group = table[size_t(e.pick)];
            auto* box = shown->findChild<QComboBox*>(QString::fromLatin1(e.groups));
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(namepicks::PickWithKeys(box, QString::fromUtf8(kPlantGroups[e.pick])));
            // Picking a group also binds its first element: pick 3 gives the register D0, pick 1
            // gives the function key or text B0.
            EXPECT_EQ(AddressOf(*at), std::make_pair(group.name, group.elements.front().name));
            if (other.element) {
                EXPECT_EQ(AddressOf(other), otherBefore) << "the pick reached another element";
            }
        }
    }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Refreshes, RefreshedPages, testing::ValuesIn(kRefreshes),
                         [](const testing::TestParamInfo<Refresh>& info) { return std::string(info.param.name); });
