/*
 * Operates the dynamic text page through its type box, format buttons and in-place cell editor,
 * then compares the text element with what the list shows. Keys reach the element while the editor
 * is still open, and equal values are looked for when the edit ends. Typed values are stored as
 * decimal text and shown in the chosen format. Texts are GBK bytes, so length limits and widths
 * count bytes, not characters. Controls are found by their number, which is their object name.
 */
#include "common/messagerecorder.h"
#include "common/testeditorcontext.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"
#include "pages/cdynamictextpage.h"
#include "pages/cvaluetextcelledit.h"
#include "pages/cvaluetextlistctrl.h"
#include "platform/gbk.h"
#include "platform/ui/eventcombobox.h"
#include "res/stringtable.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QByteArray Gbk(const char* utf8)
{
    return platform::ToGbk(QString::fromUtf8(utf8));
}

// The page in a shown window (the cell editor needs the focus), a device
// with a bit group "X" and a word group "D", and a dynamic text as the
// canvas makes it: a bit element with one entry.
struct DynamicTextPage : testing::Test {
    CZR24TextDoc doc;
    TestEditorContext editor{doc};
    // Built from doc, so doc must be declared first. The window deletes page and other, and being
    // declared after doc and editor it is destroyed before them.
    QWidget window;
    CDynamicTextPage* page = new CDynamicTextPage(editor, &window);
    QLineEdit* other = new QLineEdit(&window);
    CTextElement text{true};

    void SetUp() override
    {
        ElementGroup x{{{"X0", 0, 0}, {"X1", 1, 0}}, "X", 1, 0, 0};
        ElementGroup d{{{"D0", 0, 0}, {"D1", 1, 0}}, "D", 0, 16, 0};
        doc.m_addressTable = {x, d};
        // Placed as the view places its pages.
        window.resize(900, 380);
        page->setGeometry(0, 0, 900, 340);
        page->show();
        other->setGeometry(0, 350, 100, 20);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        text.AddEntry(platform::LoadStringGbk(61359), "0");
        text.SetCurrentEntry(0);
        text.SetHexFormat(false);
        text.SetPos(10, 10);
        // The first entry's five Chinese characters are ten GBK bytes, at 8 units a byte 80 wide.
        text.SetSize(80, 16);
        text.m_strType = platform::LoadStringGbk(61298);
        text.m_nDataWidth = 0;
        // Group and element start empty, so the binding to X0 that the tests see is the page's
        // doing.
        text.m_strGroup.clear();
        text.m_strElement.clear();
        page->ResetAddressCombos(0);
        page->SetElement(&text);
        page->LoadFromElement();
        // Reset last, so that a 1 seen later comes from the test's own action and not from the
        // loading above.
        doc.m_bDirty = 0;
    }

    CValueTextListCtrl* List() const { return page->List(); }
    template <class W> W* Control(int id) const { return page->findChild<W*>(QString::number(id)); }
    void Choose(int id, int index)
    {
        // Setting the index from code does not count as a user's choice, so activated is emitted
        // by hand after it.
        auto* combo = Control<platform::EventComboBox>(id);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void ClickCell(int row, int column)
    {
        // visualRect is in viewport coordinates, so the click must go to the viewport and not to
        // the list.
        const QRect r = List()->visualRect(List()->model()->index(row, column));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    CValueTextCellEdit* Editor() const { return List()->OpenEditor(); }
    // Clicks a cell and types over its whole text (no keys: clears it).
    void TypeInto(int row, int column, const QString& keys)
    {
        ClickCell(row, column);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(Editor(), nullptr);
        ASSERT_EQ(Editor()->Row(), row);
        // With the whole text selected, the first key replaces it. Keys arrive one at a time, so a
        // refused one leaves those before it standing.
        Editor()->selectAll();
        if (keys.isEmpty())
            QTest::keyClick(Editor(), Qt::Key_Backspace);
        else
            QTest::keyClicks(Editor(), keys);
    }
    void EndEdit()
    {
        // Losing the focus ends the edit. Deferred deletes are then carried out by hand, because
        // the test does not return to the event loop that would do it.
        other->setFocus();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A word element with the entries' values given (texts "t<i>").
    void MakeWord(const QList<QByteArray>& values)
    {
        // The type is chosen first because a switch can rewrite the entries. They are then
        // replaced without the page's knowledge, so it has to load them again.
        Choose(1013, 1);
        text.m_entries.clear();
        for (int i = 0; i < values.size(); ++i)
            text.AddEntry("t" + QByteArray::number(i), values[i]);
        page->LoadFromElement();
    }
};

TEST_F(DynamicTextPage, NewElementIsBoundAndItsSecondRowGetsTheValueOne)
{
    EXPECT_EQ(text.m_strGroup, "X");
    EXPECT_EQ(text.m_strElement, "X0");
    EXPECT_EQ(List()->m_nBitMode, 1);
    EXPECT_EQ(List()->CellText(0, 1), "0");
    EXPECT_EQ(List()->CellText(0, 2), platform::LoadStringGbk(61359));

    // Value cells of a bit element and rows after row 1 open nothing.
    for (const auto& [row, column] : {std::pair{0, 1}, {1, 1}, {2, 2}, {5, 2}}) {
        ClickCell(row, column);
        EXPECT_EQ(Editor(), nullptr) << row << "," << column;
    }
    ClickCell(1, 2);
    ASSERT_NE(Editor(), nullptr);
    // The click alone has made the second entry, with the value 1 and no text yet.
    ASSERT_EQ(text.GetEntryCount(), 2);
    EXPECT_EQ(text.GetEntryValue(1), "1");
    EXPECT_EQ(text.GetEntryText(1), "");
    EXPECT_EQ(List()->CellText(1, 1), "1");
    QTest::keyClicks(Editor(), "off");
    EXPECT_EQ(text.GetEntryText(1), "off");
    EXPECT_EQ(text.m_nCurrentEntry, 1);
    EXPECT_EQ(doc.m_bDirty, 1);
}

TEST_F(DynamicTextPage, ValuesAreCheckedInTheirFormatAndStoredInDecimal)
{
    MakeWord({"1"});
    EXPECT_EQ(text.m_nDataWidth, 16);
    EXPECT_EQ(text.m_strGroup, "D");
    EXPECT_EQ(List()->m_nBitMode, 0);

    const struct {
        int format; // 0 unsigned, 1 signed, 2 HEX
        const char* keys;
        const char* shown;
        const char* stored;
    } cases[] = {
        {0, "65536", "6553", "6553"},
        {0, "65535", "65535", "65535"},
        {0, "007", "007", "7"},
        {1, "-5", "-5", "-5"},
        {1, "-", "-", ""},
        {2, "ff", "FF", "255"},
        {2, "1FFFF", "1FFF", "8191"},
        {2, "g", "", ""},
    };
    // Row 0 holds the 1 given to MakeWord, so the cases fill the rows from 1 on; ff lands in row
    // 6.
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << " format " << c.format);
        // A click toggles the signed box, so it is clicked only when the list is not yet in the
        // wanted mode: 1 unsigned, 2 signed, 3 HEX.
        if (c.format == 0 && List()->m_nDisplayMode != 1) {
            Control<QRadioButton>(1018)->click();
            if (Control<QCheckBox>(1022)->isChecked())
                Control<QCheckBox>(1022)->click();
        } else if (c.format == 1 && List()->m_nDisplayMode != 2) {
            Control<QRadioButton>(1018)->click();
            Control<QCheckBox>(1022)->click();
        } else if (c.format == 2) {
            Control<QRadioButton>(1017)->click();
        }
        TypeInto(row, 1, c.keys);
        // 65536 stops at 6553 because the last digit would pass 65535. Shown and stored texts can
        // differ: 007 is stored as 7, a lone minus as nothing, ff as 255.
        EXPECT_EQ(Editor()->text(), c.shown);
        EXPECT_EQ(text.GetEntryValue(row), QByteArray(c.stored));
        EndEdit();
        ++row;
    }
    // The element keeps decimal texts; the cells follow the format.
    EXPECT_EQ(List()->CellText(6, 1), "FF");
    Control<QRadioButton>(1018)->click();
    EXPECT_EQ(List()->CellText(6, 1), "255");
    EXPECT_EQ(text.GetEntryValue(2), "65535");
    // This single click turns signed on, so going through HEX had cleared the tick made for the -5
    // row. 65535 now shows as 65535 - 65536 = -1, while the stored text stays as it was.
    Control<QCheckBox>(1022)->click();
    EXPECT_EQ(List()->CellText(2, 1), "-1");
    EXPECT_EQ(text.GetEntryValue(2), "65535");
    EXPECT_TRUE(text.IsSigned());
    // Rows 5 and 8 both ended up empty, and 65535 passed through 6553, the value of row 1, while
    // being typed. Neither counts as equal values.
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
}

TEST_F(DynamicTextPage, FormatChangesMarkTheProjectModified)
{
    // HEX comes first because the fixture starts in decimal; in this order both clicks change the
    // format.
    for (int id : {1017, 1018}) {
        doc.m_bDirty = 0;
        Control<QRadioButton>(id)->click();
        EXPECT_EQ(doc.m_bDirty, 1) << id;
    }
    EXPECT_FALSE(text.IsHexFormat());
    Control<QRadioButton>(1017)->click();
    EXPECT_TRUE(text.IsHexFormat());
    EXPECT_FALSE(Control<QCheckBox>(1022)->isEnabled());
    EXPECT_EQ(List()->m_nDisplayMode, 3);
}

TEST_F(DynamicTextPage, TextLimitsTheLastTextAndTheWidth)
{
    // The only text cannot be cleared.
    TypeInto(0, 2, "");
    EXPECT_EQ(Editor()->text(), QString::fromUtf8("动态文本串"));
    EXPECT_EQ(text.GetEntryText(0), platform::LoadStringGbk(61359));
    EndEdit();

    // 24 bytes fit, 25 do not; the element widens and moves left to fit.
    page->findChild<QLineEdit*>("1029")->setText("100");
    TypeInto(0, 2, QString(20, 'a'));
    // 20 bytes at 8 units are 160 wide. From x = 100 that would end at 260, so x becomes 192 - 160
    // = 32.
    EXPECT_EQ(text.GetSize().width(), 160);
    EXPECT_EQ(text.GetPos().x(), 32);
    QTest::keyClicks(Editor(), "bbbb");
    EXPECT_EQ(text.GetEntryText(0), QByteArray(20, 'a') + "bbbb");
    QTest::keyClick(Editor(), Qt::Key_C);
    EXPECT_EQ(Editor()->text().size(), 24);
    EXPECT_EQ(text.GetEntryText(0).size(), 24);
    EndEdit();

    // With a second text, one of them may be cleared.
    ClickCell(1, 2);
    QTest::keyClicks(Editor(), "x");
    TypeInto(0, 2, "");
    EXPECT_EQ(text.GetEntryText(0), "");
    EndEdit();

    // Double size: 12 bytes, texts cut on a character, width from the widest.
    text.SetEntry(0, Gbk("一二三四五六七"), "0"); // 14 bytes
    text.SetEntry(1, "abcdefghijk", "1");         // 11 bytes
    Control<QCheckBox>(1033)->click();
    EXPECT_EQ(text.GetEntryText(0), Gbk("一二三四五六"));
    // Six characters are 12 bytes at 16 units, 192 wide; the 11 letters of the other text need
    // only 176.
    EXPECT_EQ(text.GetSize(), QSize(192, 32));
    TypeInto(1, 2, "abcdefghijklm");
    EXPECT_EQ(text.GetEntryText(1), "abcdefghijkl");
}

TEST_F(DynamicTextPage, EqualValuesAreReportedOnceAndStopTheNextCell)
{
    MakeWord({"5", "1", "2", "5"});
    // Rows 0 and 3 already hold the same 5, yet an editor opens. The check runs when the second
    // click ends that edit, and it covers rows that were not edited.
    ClickCell(1, 2);
    ASSERT_NE(Editor(), nullptr);
    ClickCell(2, 2);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{res::LoadString(61379)});

    // Typed another way the value is the same.
    MessageRecorder::Instance().Reset();
    TypeInto(3, 1, "005");
    EXPECT_EQ(text.GetEntryValue(3), "5");
    EndEdit();
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{res::LoadString(61379)});
}

TEST_F(DynamicTextPage, TypeSwitchMakesTheEntriesABitElementNeeds)
{
    // A new element switched to word and back has entries 0 and 1.
    Choose(1013, 1);
    EXPECT_EQ(text.GetEntryCount(), 1);
    Choose(1013, 0);
    ASSERT_EQ(text.GetEntryCount(), 2);
    EXPECT_EQ(text.GetEntryValue(0), "0");
    EXPECT_EQ(text.GetEntryValue(1), "1");
    EXPECT_EQ(text.GetEntryText(0), platform::LoadStringGbk(61359));
    EXPECT_EQ(List()->m_nBitMode, 1);
    EXPECT_EQ(List()->m_nBitElement, 1);

    MakeWord({"3", "4", "5", "6", "7"});
    Choose(1013, 0);
    ASSERT_EQ(text.GetEntryCount(), 5);
    // A switch to bit sets the first two values to 0 and 1 but keeps their texts: t1 belonged to
    // the value 4.
    EXPECT_EQ(text.GetEntryValue(0), "0");
    EXPECT_EQ(text.GetEntryValue(1), "1");
    EXPECT_EQ(text.GetEntryText(1), "t1");
    // Entries after the second stay in the list but are emptied; the joined string is empty only
    // if value and text both are.
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(text.GetEntry(i).value + text.GetEntry(i).text, "");
    EXPECT_EQ(text.m_strGroup, "X");
}

TEST_F(DynamicTextPage, PresetOfTheElementReplacesItsEntries)
{
    PresetDynText preset;
    preset.group = "D";
    preset.address = 1;
    preset.bit = 0;
    preset.count = 2;
    preset.values[0] = 65535;
    preset.values[1] = 3;
    preset.texts[0] = QByteArray(30, 'p');
    preset.texts[1] = "q";
    doc.m_presetDynTexts = {preset};

    Choose(1013, 1); // D0: no preset
    EXPECT_EQ(text.GetEntryCount(), 1);
    Control<QRadioButton>(1018)->click();
    Control<QCheckBox>(1022)->click();
    // The element is changed directly, not through the page, so the preset has to be applied by an
    // explicit call.
    text.m_strElement = "D1";
    page->ApplyPresetDynText();
    ASSERT_EQ(text.GetEntryCount(), 2);
    // The preset's 65535 is written in the signed format chosen above, as -1. Its 30-byte text is
    // cut to 24 bytes, which are 24 * 8 = 192 wide and leave x = 0 as the only place.
    EXPECT_EQ(text.GetEntryValue(0), "-1");
    EXPECT_EQ(text.GetEntryText(0), QByteArray(24, 'p'));
    EXPECT_EQ(text.GetSize(), QSize(192, 16));
    EXPECT_EQ(text.GetPos().x(), 0);
    EXPECT_EQ(List()->CellText(0, 1), "-1");
    EXPECT_EQ(List()->CellText(1, 2), "q");
}

} // namespace
