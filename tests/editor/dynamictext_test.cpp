// A dynamic text placed with its tool and edited on its page, in the running
// program: its address, its keys, its file round trip and its download.
#include "download/glyphtable.h"
#include "download/panelimagecompiler.h"
#include "download/protocolplugin.h"
#include "editorfixture.h"
#include "model/ctextelement.h"
#include "pages/cdynamictextpage.h"
#include "pages/cvaluetextcelledit.h"
#include "pages/cvaluetextlistctrl.h"
#include "platform/ui/eventcombobox.h"
#include "res/stringtable.h"
#include "platform/gbk.h"

#include <QTemporaryDir>

using namespace res;

namespace {

// Puts the new project in a shown, active window before a test runs, because the key tests check
// which widget has the focus and Qt gives it only within an active window.
struct DynamicText : EditorFixture {
    void SetUp() override
    {
        EditorFixture::SetUp();
        NewProject();
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        page = view->m_pDynamicTextPage;
        list = page->List();
    }
    // The cast is unchecked and relies on the tool making a CTextElement. Place returns the last
    // element of the working list, or null when that list is empty.
    CTextElement* PlaceText(QPoint p) { return static_cast<CTextElement*>(Place(ID_TOOL_DYNAMIC_TEXT, p)); }
    void ClickCell(int row, int column)
    {
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the list itself.
        const QRect r = list->visualRect(list->model()->index(row, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

    // Both pointers are borrowed from the view and hold until TearDown resets the application.
    CDynamicTextPage* page = nullptr;
    CValueTextListCtrl* list = nullptr;
};

TEST_F(DynamicText, PlacedElementIsBoundToTheFirstBitElementAndDownloads)
{
    const ElementGroup* first = nullptr;
    // Width 0 marks a bit group. The test on `first` keeps the earliest match while the loop runs
    // on, and empty groups are passed over because front() is read below.
    for (const ElementGroup& g : doc->m_addressTable)
        if (!first && g.width == 0 && !g.elements.empty())
            first = &g;
    ASSERT_NE(first, nullptr);
    CTextElement* a = PlaceText({25, 28});
    CTextElement* b = PlaceText({25, 100});
    // The second text must get the same address as the first: placing does not move on to the next
    // element.
    for (CTextElement* e : {a, b}) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_nDataWidth, 0);
        EXPECT_EQ(e->m_strGroup, first->name);
        EXPECT_EQ(e->m_strElement, first->elements.front().name);
    }

    ASSERT_TRUE(doc->CommitWorkingList());
    ProtocolPlugin plugin;
    ASSERT_TRUE(LoadProtocolPlugin(frame->m_strProgramFolder, doc->m_strDllName, plugin));
    GlyphTable glyphs;
    PanelImageCompiler compiler(*doc, &plugin, glyphs, true);
    EXPECT_TRUE(compiler.CompileScreens()) << compiler.Error().messageId;
}

TEST_F(DynamicText, KeysInTheCellEditorStayWithTheList)
{
    CTextElement* e = PlaceText({25, 28});
    Click({30, 32}); // select it: the canvas's arrows would move it
    ASSERT_TRUE(e->m_bSelected);
    const QPoint pos = e->GetPos();

    ClickCell(0, 2);
    CValueTextCellEdit* edit = list->OpenEditor();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete); // edits the cell
    // Delete removes one character, which takes two bytes in GBK, so the rest of the default text
    // starts at byte 2.
    EXPECT_EQ(e->GetEntryText(0), platform::LoadStringGbk(61359).mid(2));
    QTest::keyClick(edit, Qt::Key_Down); // to row 1, which takes the value 1
    ASSERT_NE(list->OpenEditor(), nullptr);
    EXPECT_EQ(list->OpenEditor()->Row(), 1);
    EXPECT_EQ(e->GetEntryValue(1), "1");
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right, Qt::Key_Delete})
        QTest::keyClick(list->OpenEditor(), key);
    // Down finds no row after 1 and stays, then Up goes back to 0. Had Down opened a row 2, Up
    // would have ended on row 1.
    EXPECT_EQ(list->OpenEditor()->Row(), 0);
    EXPECT_EQ(e->GetPos(), pos);
    EXPECT_EQ(doc->GetElementList().size(), 1u); // Delete removed no element

    // After a press on the canvas the list hands the arrows to the canvas.
    Click({30, 32});
    // Widgets released with deleteLater go only when control returns to the event loop, so the
    // pending deletions are sent by hand before the focus is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(e->GetPos(), pos + QPoint(0, 1));
}

TEST_F(DynamicText, EntriesEditedOnThePageComeBackFromTheFile)
{
    CTextElement* e = PlaceText({25, 28});
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("1018")), Qt::LeftButton);
    auto* type = page->findChild<platform::EventComboBox*>(QStringLiteral("1013"));
    type->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it. The 16 bit width makes room for values above 1.
    emit type->activated(1);
    ASSERT_EQ(e->m_nDataWidth, 16);
    const char* texts[] = {"on", "off", "hot"};
    for (int row = 0; row < 3; ++row) {
        // Column 1 holds the value and column 2 the text. The rows get 5, 15 and 25, and selectAll
        // makes the typing replace what the cell held.
        ClickCell(row, 1);
        list->OpenEditor()->selectAll();
        QTest::keyClicks(list->OpenEditor(), QString::number(10 * row + 5));
        ClickCell(row, 2);
        list->OpenEditor()->selectAll();
        QTest::keyClicks(list->OpenEditor(), texts[row]);
    }
    list->setFocus();

    QTemporaryDir dir;
    files.path = dir.filePath(QStringLiteral("dyn.tdcf"));
    view->OnFileSaveAs();
    ASSERT_TRUE(app->OpenProjectFile(files.path));
    // The entries are read from the document as loaded and not through `e`, which belongs to the
    // project that was open before.
    const ElementList& elements = app->GetDocument()->GetElementList();
    ASSERT_EQ(elements.size(), 1u);
    const auto& back = static_cast<const CTextElement&>(*elements[0].element);
    ASSERT_EQ(back.GetEntryCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(back.GetEntryValue(row), QByteArray::number(10 * row + 5));
        EXPECT_EQ(back.GetEntryText(row), texts[row]);
    }
    EXPECT_EQ(back.m_nDataWidth, 16);
}

} // namespace
