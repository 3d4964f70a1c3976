// File > Open and the pages of the open project: an open that does not go
// through leaves every page as it was; one that does leaves them as a load
// gives, whatever the file read on its way.
#include "common/messagerecorder.h"
#include "editorfixture.h"
#include "model/cfunctionkeyelement.h"
#include "model/ctextelement.h"
#include "model/projectfile.h"
#include "pages/cdynamictextpage.h"
#include "pages/cfunctionkeypage.h"
#include "pages/cregisterpage.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "res/stringtable.h"

#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <map>

using namespace res;

namespace {

// A combo box as the user sees it: its text and its entries.
struct Box {
    QString text;
    QStringList entries;
    bool operator==(const Box& o) const { return text == o.text && entries == o.entries; }
};

void PrintTo(const Box& b, std::ostream* os)
{
    *os << '"' << b.text.toStdString() << "\" of [" << b.entries.join(QLatin1Char('|')).toStdString() << ']';
}

Box BoxOf(const QWidget* page, const char* id)
{
    const auto* combo = page->findChild<QComboBox*>(QString::fromLatin1(id));
    Box b;
    if (!combo)
        return b;
    b.text = combo->currentText();
    for (int i = 0; i < combo->count(); ++i)
        b.entries << combo->itemText(i);
    return b;
}

// Every combo box of a page by its id.
std::map<QString, Box> AllBoxes(const QWidget* page)
{
    std::map<QString, Box> boxes;
    for (const QComboBox* combo : page->findChildren<QComboBox*>())
        boxes[combo->objectName()] = BoxOf(page, combo->objectName().toLatin1().constData());
    return boxes;
}

QByteArray Gbk(const char* utf8)
{
    return platform::ToGbk(QString::fromUtf8(utf8));
}

struct FileOpen : EditorFixture {
    // The project file to open: on its one screen a 16-bit key on HR3, then
    // a decimal dynamic text on Q5, which ends the screen; a user of level 2.
    // `device` names the device it was made for.
    QByteArray ProjectFile(const QByteArray& device)
    {
        CZR24TextDoc source;
        source.m_addressTable = doc->m_addressTable;
        source.m_strDeviceName = device;
        auto key = std::make_shared<CFunctionKeyElement>();
        key->SetSize(16, 16);
        key->SetFunction(CFunctionKeyElement::kSetRegister);
        key->m_nDataWidth = 16;
        key->m_strGroup = Gbk("保持寄存器");
        key->m_strElement = "HR3";
        auto text = std::make_shared<CTextElement>(true);
        text->SetPos(40, 20);
        text->SetSize(32, 16);
        text->SetHexFormat(false);
        text->m_strGroup = Gbk("线圈");
        text->m_strElement = "Q5";
        text->AddEntry("on", "1");
        source.m_screens.front().elements = {{kFunctionKey, key}, {kText, text}};
        source.m_userPasswords = {{1, 2, "1234"}};
        source.m_nMaxPasswordLevel = 2;
        QByteArray file;
        EXPECT_EQ(WriteProjectFile(source, AddressContext{}, 1, file), 0);
        return file;
    }

    QString Save(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("open.tdcf"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
        return path;
    }

    QTemporaryDir dir;
};

// The ways an open ends, against the key page showing a bit key while the
// file's last key is 16-bit, and the dynamic text page showing a HEX text
// while the file's last text is decimal.
TEST_F(FileOpen, PagesChangeOnlyWhenTheProjectIsReplaced)
{
    ASSERT_TRUE(dir.isValid());
    MessageRecorder& messages = MessageRecorder::Instance();
    struct Way {
        const char* name;
        bool opens;
        std::function<QByteArray(FileOpen&)> file;
        std::vector<int> answers; // of the save question, when it is asked
        int message;              // the failure's message, 0 for none
    };
    const Way ways[] = {
        {"opens", true, [](FileOpen& f) { return f.ProjectFile("ModbusRTU"); }, {platform::IDNO}, 0},
        {"cancel at the save question",
         false,
         [](FileOpen& f) { return f.ProjectFile("ModbusRTU"); },
         {platform::IDCANCEL},
         0},
        // Cut after the screen: its key and its dynamic text are read whole.
        {"damaged file",
         false,
         [](FileOpen& f) {
             const QByteArray cut = f.ProjectFile("ModbusRTU").chopped(20);
             CZR24TextDoc read;
             read.m_addressTable = f.doc->m_addressTable;
             EXPECT_EQ(ReadProjectFile(cut, read), kErrorProjectData);
             const ElementList& elements = read.m_screens.front().elements;
             EXPECT_EQ(elements.size(), 2u) << "the cut falls inside the screen";
             EXPECT_TRUE(!elements.empty() && elements.back().type == kText);
             return cut;
         },
         {},
         kErrorProjectData},
        {"missing device file", false, [](FileOpen& f) { return f.ProjectFile("Nowhere"); }, {}, 61250},
    };
    struct Shown {
        const char* name;
        std::function<CPropertyDlg*(CZR24TextView&)> page;
        QPoint at; // inside its element on the canvas
    };
    const Shown shownPages[] = {
        {"key page", [](CZR24TextView& v) -> CPropertyDlg* { return v.m_pFunctionKeyPage; }, {30, 30}},
        {"dynamic text page", [](CZR24TextView& v) -> CPropertyDlg* { return v.m_pDynamicTextPage; }, {150, 90}}};

    for (const Way& way : ways) {
        for (const Shown& shown : shownPages) {
            SCOPED_TRACE(std::string(way.name) + ", " + shown.name);
            doc->m_bDirty = 0;
            NewProject();
            // A bit key on Q0 and a HEX dynamic text on Q0.
            ASSERT_NE(Place(ID_TOOL_FUNCTION_KEY, {20, 20}), nullptr);
            ASSERT_NE(Place(ID_TOOL_DYNAMIC_TEXT, {140, 80}), nullptr);
            view->m_pDynamicTextPage->findChild<QRadioButton*>(QStringLiteral("1017"))->click();
            ASSERT_EQ(view->m_pDynamicTextPage->ListDisplayMode(), 3);
            Click(shown.at);
            CPropertyDlg* page = shown.page(*view);
            ASSERT_TRUE(page->isVisible());
            ASSERT_NE(page->Element(), nullptr);
            ASSERT_EQ(doc->m_bDirty, 1);
            const CPanelElement* element = page->Element();
            const std::map<QString, Box> before = AllBoxes(page);
            const int modeBefore = view->m_pDynamicTextPage->ListDisplayMode();

            files.path = Save(way.file(*this));
            messages.Reset();
            for (int answer : way.answers)
                messages.Answer(answer);
            Run(ID_FILE_OPEN);
            EXPECT_EQ(messages.texts.size(), int(way.answers.size()) + (way.message ? 1 : 0))
                << messages.texts.join('\n').toStdString();
            if (way.message) {
                EXPECT_EQ(messages.texts.value(messages.texts.size() - 1), LoadString(way.message));
            }

            if (!way.opens) {
                EXPECT_EQ(doc->GetElementList().size(), 2u);
                EXPECT_EQ(page->Element(), element);
                EXPECT_EQ(AllBoxes(page), before);
                EXPECT_EQ(view->m_pDynamicTextPage->ListDisplayMode(), modeBefore);
                continue;
            }
            EXPECT_EQ(page->Element(), nullptr);
            if (page == view->m_pFunctionKeyPage) {
                // The boxes of the file's last key; the levels up to its user's.
                EXPECT_EQ(BoxOf(page, "1088"), (Box{LoadString(61299), {LoadString(61299), LoadString(61300)}}));
                EXPECT_EQ(BoxOf(page, "1089"), (Box{QStringLiteral("保持寄存器"), {QStringLiteral("保持寄存器")}}));
                EXPECT_EQ(BoxOf(page, "1211"), (Box{QStringLiteral("HR0"), {QStringLiteral("HR0")}}));
                EXPECT_EQ(BoxOf(page, "1207"), (Box{LoadString(61381), {LoadString(61381), LoadString(61382)}}));
            } else {
                // Reset for bit elements before the screens were read; the
                // list in the mode of the file's last text.
                EXPECT_EQ(BoxOf(page, "1013"), (Box{LoadString(61298), {LoadString(61298), LoadString(61299)}}));
                EXPECT_EQ(BoxOf(page, "1021"), (Box{QStringLiteral("线圈"), {QStringLiteral("线圈")}}));
                EXPECT_EQ(BoxOf(page, "1212"), (Box{QStringLiteral("Q0"), {QStringLiteral("Q0")}}));
                EXPECT_EQ(view->m_pDynamicTextPage->ListDisplayMode(), 1);
            }
        }
    }
}

// A project with users whose current screen ends in neither a key nor a
// register: no page is handed an element, yet the level lists of both pages
// offer the levels up to the highest user's.
TEST_F(FileOpen, LevelListsFollowTheUsersRead)
{
    ASSERT_TRUE(dir.isValid());
    NewProject();

    files.path = Save(ProjectFile("ModbusRTU"));
    MessageRecorder::Instance().Reset();
    Run(ID_FILE_OPEN);
    ASSERT_EQ(doc->m_nMaxPasswordLevel, 2);
    EXPECT_EQ(view->m_pFunctionKeyPage->Element(), nullptr);
    EXPECT_EQ(view->m_pRegisterPage->Element(), nullptr);
    const QStringList levels{LoadString(61381), LoadString(61382)};
    EXPECT_EQ(BoxOf(view->m_pFunctionKeyPage, "1207").entries, levels);
    EXPECT_EQ(BoxOf(view->m_pRegisterPage, "1207").entries, levels);
}

// The address mode of a file in numeric mode becomes the editor's only once
// its project replaces the open one: a cancelled open keeps the old mode.
TEST_F(FileOpen, TheFilesAddressModeComesWithItsProject)
{
    ASSERT_TRUE(dir.isValid());
    CZR24TextDoc numeric;
    numeric.m_strDeviceName = "ModbusRTU";
    QByteArray bytes;
    ASSERT_EQ(WriteProjectFile(numeric, AddressContext{false}, 1, bytes), 0);
    files.path = Save(bytes);
    MessageRecorder& messages = MessageRecorder::Instance();
    for (const int answer : {platform::IDCANCEL, platform::IDNO}) {
        SCOPED_TRACE(answer);
        doc->m_bDirty = 0;
        NewProject();
        ASSERT_NE(Place(ID_TOOL_FUNCTION_KEY, {20, 20}), nullptr);
        ASSERT_EQ(frame->AddressTableMode(), 1);
        messages.Reset();
        messages.Answer(answer);
        Run(ID_FILE_OPEN);
        EXPECT_EQ(frame->AddressTableMode(), answer == platform::IDNO ? 0 : 1);
    }
}

} // namespace
