/*
 * Drives the property pages as a user would, by changing child widgets found under their numeric
 * object names, and checks what reaches the element or the document. A page is made over an editor
 * context, given an element and loaded; after that an edit is handled at once, and it is either
 * stored with the document marked dirty or refused with the old text put back. Messages go to one
 * recorder shared by the whole program, so a test that counts them may have to reset it between
 * steps.
 */
#include "app/ccjtreectrl.h"
#include "app/cmainframe.h"
#include "common/messagerecorder.h"
#include "common/testeditorcontext.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cpictureelement.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"
#include "pages/cbargraphpage.h"
#include "pages/cdynamictextpage.h"
#include "pages/cfunctionkeypage.h"
#include "pages/cindicatorlamppage.h"
#include "pages/cpicturepage.h"
#include "pages/cregisterpage.h"
#include "pages/cscreenpage.h"
#include "pages/cstatictextpage.h"
#include "pages/ctrendchartpage.h"
#include "platform/gbk.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/namebox.h"
#include "platform/ui/textspinbutton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A document and a page of kind `Page` made standalone, as the view makes it.
template <class Page> struct PageFixture {
    // The order of these members matters: the editor context is built from the document and the
    // page from the context, and they are destroyed in reverse.
    CZR24TextDoc doc;
    TestEditorContext editor{doc};
    std::unique_ptr<Page> page = std::make_unique<Page>(editor);

    template <class W> W* Control(int id) const
    {
        // Widgets carry their control number in decimal as object name. When none of that type and
        // name exists the expectation fails but null is still returned, so a caller that uses the
        // result at once would crash.
        W* w = page->template findChild<W*>(QString::number(id));
        EXPECT_TRUE(w) << "control " << id;
        return w;
    }
    QLineEdit* Edit(int id) const { return Control<QLineEdit>(id); }
    // The user picks entry `index` of a drop-down list.
    void Choose(int id, int index) const
    {
        // Setting the index from code does not emit activated(), which Qt keeps for a choice made
        // by the user, so the signal is sent by hand after the index has changed.
        auto* combo = Control<platform::EventComboBox>(id);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void Load(CPanelElement* element)
    {
        // The element has to be set first, as loading fills the controls from whichever element
        // the page holds.
        page->SetElement(element);
        page->LoadFromElement();
    }
};

void Place(CPanelElement& e, int x, int y, int w, int h)
{
    e.SetPos(x, y);
    e.SetSize(w, h);
}

// The device's address table: a bit group "ZR-M", a bit group "X", a word group "D".
AddressTable SmallTable()
{
    // The third number list of each group matters less than the names here, except that X10 stands
    // at 8: the names of this group count in octal.
    ElementGroup zrm{{{"M0", 0, 0}, {"M1", 1, 0}}, "ZR-M", 1, 0, 0};
    ElementGroup x{{{"X0", 0, 0}, {"X1", 1, 0}, {"X10", 8, 0}}, "X", 1, 0, 0};
    // A group without elements, needed to show what happens to an element's name when the chosen
    // group has none to offer.
    ElementGroup s{{}, "S", 1, 0, 0};
    ElementGroup d{{{"D0", 0, 0}}, "D", 0, 16, 0};
    return {zrm, x, s, d};
}

QStringList Items(QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

TEST(PositionEdits, OnlyPositionsInsideThePanelAreTaken)
{
    // The limits follow from a panel of 192 x 64: a 16 x 16 lamp fits up to X 192 - 16 = 176 and Y
    // 64 - 16 = 48. Both limits are themselves allowed, as is 0.
    struct Case {
        int x0; // the 16 x 16 lamp's X before; Y is 48
        int id; // 1029 X, 1030 Y
        QString typed;
        int x, y; // position afterwards
        bool dirty;
    };
    const Case cases[] = {
        {176, 1029, "177", 176, 48, false}, // past the right edge
        {176, 1029, "-1", 176, 48, false},  // left of the panel
        {176, 1030, "49", 176, 48, false},  // past the bottom edge
        {176, 1030, "-3", 176, 48, false},  // above the panel
        {170, 1029, "176", 176, 48, true},  {176, 1029, "100", 100, 48, true}, {176, 1030, "0", 176, 0, true},
    };
    for (const Case& c : cases) {
        PageFixture<CIndicatorLampPage> f;
        CIndicatorLampElement lamp;
        Place(lamp, c.x0, 48, 16, 16);
        f.Load(&lamp);
        MessageRecorder::Instance().Reset();
        // setText alone runs the page's handling, with no Enter or loss of focus. A position
        // outside the panel is refused without a message, and the field goes back to the position
        // the lamp still has.
        f.Edit(c.id)->setText(c.typed);
        EXPECT_EQ(lamp.GetPos(), QPoint(c.x, c.y)) << c.typed.toStdString();
        EXPECT_EQ(f.doc.m_bDirty, int(c.dirty)) << c.typed.toStdString();
        EXPECT_EQ(f.Edit(1029)->text(), QString::number(c.x));
        EXPECT_EQ(f.Edit(1030)->text(), QString::number(c.y));
        EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
    }
}

TEST(PositionEdits, NotANumberPromptsAndWithoutElementNothingHappens)
{
    PageFixture<CPicturePage> f;
    // The page exists before it has an element, so its handlers must cope with having none; the
    // typed number then leaves the document unmarked.
    f.Edit(1029)->setText("50"); // no element yet
    EXPECT_EQ(f.doc.m_bDirty, 0);

    CPictureElement picture;
    Place(picture, 0, 0, 100, 20);
    f.Load(&picture);
    // The picture is 100 wide, so 192 - 100 = 92 is its last X and 93 is refused.
    f.Edit(1029)->setText("92");
    EXPECT_EQ(picture.m_x, 92);
    f.Edit(1029)->setText("93");
    EXPECT_EQ(picture.m_x, 92);
    EXPECT_EQ(f.Edit(1029)->text(), "92");
    // Text that is not a number is refused like a number out of range, but here the user is told
    // why.
    f.Edit(1029)->setText("x");
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{"请输入整数!"});
    EXPECT_EQ(f.Edit(1029)->text(), "92");
    // Its size is shown and cannot be typed.
    EXPECT_EQ(f.Edit(1002)->text(), "100");
    EXPECT_EQ(f.Edit(1003)->text(), "20");
    EXPECT_FALSE(f.Edit(1002)->isEnabled());
}

TEST(PositionEdits, SpinStepsRunTheEditsHandling)
{
    PageFixture<CStaticTextPage> f;
    CTextElement text;
    text.SetText("AB");
    Place(text, 175, 0, 16, 16);
    f.Load(&text);
    // The button changes the number in edit 1029, and the edit's own handling moves the element,
    // so a step meets the same limits as typing. At 16 wide the text may go to 176 and no further.
    f.Control<platform::TextSpinButton>(1009)->StepBy(1); // 176 fits
    EXPECT_EQ(text.m_x, 176);
    f.Control<platform::TextSpinButton>(1009)->StepBy(1); // 177 does not
    EXPECT_EQ(text.m_x, 176);
    EXPECT_EQ(f.Edit(1029)->text(), "176");
}

namespace {
// The double-size routine that every element page shares, reached on a page
// that does not handle double size itself yet.
class KeyPageProbe : public CFunctionKeyPage {
public:
    using CFunctionKeyPage::CFunctionKeyPage;
    using CPropertyDlg::DoubleSize;
};
} // namespace

TEST(DoubleSize, PullsTheElementBackIntoThePanel)
{
    PageFixture<KeyPageProbe> f;
    CFunctionKeyElement key;
    // The key starts partly outside the panel, reaching to 180 + 16 = 196 and 50 + 16 = 66.
    // Doubled to 32 x 32 it is moved to the last position that fits, X 192 - 32 = 160 and Y 64 -
    // 32 = 32.
    Place(key, 180, 50, 16, 16);
    f.page->SetElement(&key);
    f.page->DoubleSize(true);
    EXPECT_EQ(key.GetSize(), QSize(32, 32));
    EXPECT_EQ(key.GetPos(), QPoint(160, 32));
    // The page keeps its own copy of the position, which must follow when the element is moved.
    EXPECT_EQ(f.page->m_nX, 160);
    EXPECT_EQ(f.page->m_nY, 32);
    // Halving changes the size alone. The position from before the doubling is not remembered, so
    // the key stays at 160, 32.
    f.page->DoubleSize(false);
    EXPECT_EQ(key.GetSize(), QSize(16, 16));
    EXPECT_EQ(key.GetPos(), QPoint(160, 32));
}

TEST(StaticTextPage, DoubleSizeCutsTheTextOnACharacterBoundary)
{
    struct Case {
        QByteArray text;
        QByteArray kept;
    };
    const QByteArray ascii11 = "ABCDEFGHIJK";
    // A byte of text is 8 pixels wide, or 16 in double size, so the panel's 192 pixels hold 24
    // bytes normally and 12 doubled. The bytes D6 D0 are one character in GBK: where the 12th byte
    // is its first half, the cut falls back to 11 so that no half character is left.
    const Case cases[] = {
        {ascii11 + "\xd6\xd0", ascii11},                                           // 13 bytes, the 12th a lead byte: 11
        {ascii11 + "LM", ascii11 + "L"},                                           // the 12th an ASCII letter: 12
        {QByteArray("\xd6\xd0").repeated(12), QByteArray("\xd6\xd0").repeated(6)}, // 24 bytes: 6 characters
    };
    for (const Case& c : cases) {
        PageFixture<CStaticTextPage> f;
        CTextElement text;
        text.SetText(c.text);
        Place(text, 0, 0, int(c.text.size()) * 8, 16);
        f.Load(&text);
        // The text goes through QString in the edit and bytes in the element, so it is turned back
        // to GBK before the two are compared.
        EXPECT_EQ(platform::ToGbk(f.Edit(1002)->text()), c.text);
        f.Control<QCheckBox>(1033)->click();
        EXPECT_EQ(text.GetText(), c.kept);
        EXPECT_EQ(platform::ToGbk(f.Edit(1002)->text()), c.kept);
        // The width is worked out from the text that is left, not by doubling the old width: 13
        // bytes were 104 pixels wide, and the 11 kept take 11 * 16 = 176.
        EXPECT_EQ(text.GetSize(), QSize(int(c.kept.size()) * 16, 32));
        EXPECT_EQ(text.IsDoubleSize(), 1);
        EXPECT_EQ(f.doc.m_bDirty, 1);
    }
}

TEST(StaticTextPage, TextLimitsAndWidthFollowTheText)
{
    PageFixture<CStaticTextPage> f;
    CTextElement text;
    Place(text, 150, 0, 0, 16);
    f.Load(&text);
    QLineEdit* edit = f.Edit(1002);
    // The width follows the text, 6 * 8 = 48, and the position follows the width: 150 + 48 would
    // pass the right edge, so X becomes 192 - 48 = 144.
    edit->setText("ABCDEF"); // 48 pixels at X 150: moved to 144
    EXPECT_EQ(text.GetText(), "ABCDEF");
    EXPECT_EQ(text.GetPos(), QPoint(144, 0));
    EXPECT_EQ(f.Edit(1029)->text(), "144");
    EXPECT_EQ(text.m_width, 48);

    const QString chinese12 = platform::FromGbk(QByteArray("\xd6\xd0").repeated(12)); // 24 bytes
    edit->setText(chinese12);
    EXPECT_EQ(text.GetText().size(), 24);
    // 24 bytes take the full 192 pixels, which leaves 0 as the one X that fits.
    EXPECT_EQ(text.m_width, 192);
    EXPECT_EQ(text.m_x, 0);
    // Typing past the limit is refused as a whole, unlike the double size box, which cuts the text
    // that is already there.
    edit->setText(chinese12 + "A"); // a 25th byte: the previous text comes back
    EXPECT_EQ(edit->text(), chinese12);
    EXPECT_EQ(text.GetText().size(), 24);

    f.Control<QCheckBox>(1033)->click();                                        // 6 characters, double size
    // In double size the limit has dropped to 12 bytes, which the 6 characters fill, so the added
    // letter is refused.
    edit->setText(platform::FromGbk(QByteArray("\xd6\xd0").repeated(6)) + "A"); // 13 bytes
    EXPECT_EQ(text.GetText().size(), 12);
    // Empty text is accepted without a message and leaves an element of width 0.
    edit->setText("");
    EXPECT_EQ(text.m_width, 0);
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
}

TEST(StaticTextPage, UncheckingDoubleSizeHalvesAndInverseFollowsTheBox)
{
    PageFixture<CStaticTextPage> f;
    CTextElement text;
    text.SetText("ABCDEF");
    Place(text, 0, 0, 96, 32);
    text.SetDoubleSize(1);
    f.Load(&text);
    EXPECT_TRUE(f.Control<QCheckBox>(1033)->isChecked());
    // The size goes from 96 x 32 to 48 x 16, that is from 16 to 8 pixels for each of the 6
    // letters.
    f.Control<QCheckBox>(1033)->click();
    EXPECT_EQ(text.GetSize(), QSize(48, 16));
    EXPECT_EQ(text.IsDoubleSize(), 0);
    f.Control<QCheckBox>(1034)->click();
    EXPECT_TRUE(text.IsInverse());
    // Inverse shows in the colours too: the foreground becomes the paper colour.
    EXPECT_EQ(text.m_crFore, CPanelElement::kPaper);
}

TEST(ScreenPage, DescriptionGoesIntoTheRecordAndRenamesTheTreeItem)
{
    PageFixture<CScreenPage> f;
    CMainFrame frame(&f.doc);
    frame.OnCreate();
    // The fixture's own page works on the test context, so it is replaced by one that has the
    // frame as its editor context; otherwise the tree below would not be reached.
    f.page = std::make_unique<CScreenPage>(frame); // the frame's tree is renamed
    ScreenRecord three;
    three.number = 3;
    f.doc.GetScreenList().push_back(three);
    // The current screen is given by its number, not by its place in the list.
    f.doc.m_nCurrentScreen = 3;
    CCJTreeCtrl& tree = frame.GetWorkspaceTree();
    QTreeWidgetItem* root = tree.topLevelItem(0);
    // A screen's tree item carries the screen number plus 9, so 12 for screen 3, and that value is
    // how the page's rename finds it. The text "x" is no screen title, so a rename is sure to
    // show.
    QTreeWidgetItem* item3 = tree.InsertItem("x", 3 + 9, root);
    // Stands beside the renamed item to show that the other screens keep their titles.
    QTreeWidgetItem* item1 = tree.InsertItem("画面1", 1 + 9, root);

    f.page->LoadFromElement();
    EXPECT_EQ(f.page->findChild<QLabel*>("1051")->text(), "画面号:3");
    EXPECT_EQ(f.doc.m_bDirty, 0);

    f.Edit(1052)->setText("泵站");
    // The record holds the description in GBK bytes, while the tree shows it as a QString.
    EXPECT_EQ(f.doc.FindScreen(3)->description, platform::ToGbk("泵站"));
    EXPECT_EQ(item3->text(0), "泵站");
    EXPECT_EQ(item1->text(0), "画面1");
    EXPECT_EQ(f.doc.m_bDirty, 1);
    // Without a description the tree item must not become blank: it falls back to the title made
    // from the screen number.
    f.Edit(1052)->setText("");
    EXPECT_EQ(item3->text(0), "画面3");

    // At most 20 bytes, cut on a character boundary.
    f.Edit(1052)->setText("ABCDEFGHIJKLMNOPQRS泵");
    // The 19 letters and the 2-byte character make 21 bytes. A cut at 20 would split the
    // character, so it goes as a whole and 19 bytes stay. The edit is corrected to match the
    // record.
    EXPECT_EQ(f.doc.FindScreen(3)->description, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(f.Edit(1052)->text(), "ABCDEFGHIJKLMNOPQRS");
}

TEST(ScreenPage, TargetsAndPortGoIntoTheRecordOfItsLabel)
{
    PageFixture<CScreenPage> f;
    f.doc.m_nCurrentScreen = 1;
    f.page->LoadFromElement();
    f.Edit(1053)->setText("7");
    EXPECT_EQ(f.doc.FindScreen(1)->upScreen, 7);
    f.Edit(1054)->setText("65535");
    EXPECT_EQ(f.doc.FindScreen(1)->downScreen, 65535);
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());

    // Screen numbers start at 1, so 0 is refused with a message, and both the field and the record
    // keep the 7 taken before.
    f.Edit(1053)->setText("0");
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{"请输入1到65535之间的整数!"});
    EXPECT_EQ(f.Edit(1053)->text(), "7");
    EXPECT_EQ(f.doc.FindScreen(1)->upScreen, 7);

    // The edits above have marked the document already; clearing the flag lets the next check
    // speak for the port button alone.
    f.doc.m_bDirty = 0;
    f.Control<QRadioButton>(1018)->click();
    EXPECT_EQ(f.doc.FindScreen(1)->port, 1);
    EXPECT_EQ(f.doc.m_bDirty, 1);
    // Sets the port from code, the way other parts of the program do, and the radio buttons have
    // to follow.
    f.page->SetPort(0); // the device selection's new default port
    EXPECT_TRUE(f.Control<QRadioButton>(1200)->isChecked());
}

TEST(IndicatorLampPage, ShapeAndLogicCombosMirrorTheLamp)
{
    PageFixture<CIndicatorLampPage> f;
    CIndicatorLampElement lamp;
    Place(lamp, 0, 0, 16, 16);
    // In both lists the row is the opposite of the stored value: shape 1 is row 0 and logic 0 is
    // row 1. A row must therefore not be stored as it is.
    lamp.SetShape(1);
    lamp.SetLogic(0);
    f.Load(&lamp);
    EXPECT_EQ(f.Control<QComboBox>(1016)->currentIndex(), 0); // circular
    EXPECT_EQ(f.Control<QComboBox>(1017)->currentIndex(), 1); // negative
    EXPECT_EQ(f.doc.m_bDirty, 0);

    // activated() also comes when the user picks the entry already shown, so the page has to
    // compare with the lamp before it marks the document.
    f.Choose(1016, 0); // "圆形" on a circular lamp: nothing changes
    EXPECT_EQ(lamp.GetShape(), 1);
    EXPECT_EQ(f.doc.m_bDirty, 0);
    f.Choose(1016, 1); // "方形"
    EXPECT_EQ(lamp.GetShape(), 0);
    EXPECT_EQ(f.doc.m_bDirty, 1);
    f.doc.m_bDirty = 0;
    f.Choose(1017, 0); // "正逻辑"
    EXPECT_EQ(lamp.GetLogic(), 1);
    EXPECT_EQ(f.doc.m_bDirty, 1);
}

TEST(IndicatorLampPage, DoubleSizeAndStation)
{
    PageFixture<CIndicatorLampPage> f;
    CIndicatorLampElement lamp;
    Place(lamp, 170, 40, 16, 16);
    f.Load(&lamp);
    f.Control<QCheckBox>(1033)->click();
    EXPECT_EQ(lamp.GetSize(), QSize(32, 32));
    // Doubled at 170, 40 the lamp would reach 202 and 72, so it is moved to 192 - 32 = 160 and 64
    // - 32 = 32. Halving it below does not bring it back.
    EXPECT_EQ(lamp.GetPos(), QPoint(160, 32));
    EXPECT_EQ(lamp.IsDoubleSize(), 1);
    f.Control<QCheckBox>(1033)->click();
    EXPECT_EQ(lamp.GetSize(), QSize(16, 16));
    EXPECT_EQ(lamp.GetPos(), QPoint(160, 32));

    // Each keystroke is taken at once.
    QLineEdit* station = f.Edit(1061);
    // "2" and "25" are stored as they are typed, and "256" is over the limit of 255. What comes
    // back is the 25 of the keystroke before, not the number that was loaded, and there is one
    // message for the three inputs.
    for (const char* typed : {"2", "25", "256"})
        station->setText(typed);
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{"请输入1到255之间的整数!"});
    EXPECT_EQ(station->text(), "25");
    EXPECT_EQ(lamp.GetStation(), 25);

    // A lamp 32 wide shows double size even with its flag clear.
    CIndicatorLampElement wide;
    Place(wide, 0, 0, 32, 32);
    f.Load(&wide);
    EXPECT_TRUE(f.Control<QCheckBox>(1033)->isChecked());
}

TEST(IndicatorLampPage, AddressTripleOffersBitGroupsAndTheirNames)
{
    PageFixture<CIndicatorLampPage> f;
    f.doc.m_addressTable = SmallTable();
    // The page was made while the document had no such table, so its lists have to be filled again
    // after the table is assigned.
    f.page->ResetAddressCombos();
    auto* type = f.Control<QComboBox>(1021);
    auto* group = f.Control<QComboBox>(1013);
    auto* name = f.Control<platform::EventComboBox>(1212);
    EXPECT_EQ(Items(type), QStringList{"位元件"});
    // The word group "D" is left out because a lamp takes bit elements, while "S" is offered
    // although it is empty.
    EXPECT_EQ(Items(group), (QStringList{"ZR-M", "X", "S"}));
    EXPECT_EQ(Items(name), (QStringList{"M0", "0"}));
    EXPECT_EQ(name->currentIndex(), 0);

    CIndicatorLampElement lamp; // a new lamp: no group yet
    Place(lamp, 0, 0, 16, 16);
    lamp.m_strType = "\xce\xbb\xd4\xaa\xbc\xfe"; // 位元件
    // Loading an element without a group gives it the first group and that group's first name. The
    // document stays unmarked, as the user has changed nothing.
    f.Load(&lamp);
    EXPECT_EQ(lamp.m_strGroup, "ZR-M");
    EXPECT_EQ(lamp.m_strElement, "M0");
    // While closed, the name list holds the current name alone; the other names of the group are
    // put in when it drops down.
    EXPECT_EQ(Items(name), QStringList{"M0"});
    EXPECT_EQ(f.doc.m_bDirty, 0);

    f.Choose(1013, 1); // "X"
    // A new group cannot keep the old name, so its first element is taken with it.
    EXPECT_EQ(lamp.m_strGroup, "X");
    EXPECT_EQ(lamp.m_strElement, "X0");
    EXPECT_EQ(Items(name), QStringList{"X0"});
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());

    // Under "KR3-232.dll" group "S" warns and is taken all the same; an empty
    // group keeps the lamp's name.
    f.doc.m_strDllName = "KR3-232.dll";
    // The message does not stop the choice: "S" is stored. It has no first element to take, so the
    // name stays X0 from the group before.
    f.Choose(1013, 2);
    EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{"此元件只限于KR3FBD机种!"});
    EXPECT_EQ(lamp.m_strGroup, "S");
    EXPECT_EQ(lamp.m_strElement, "X0");
    f.doc.m_strDllName = "kr3-232.dll";
    MessageRecorder::Instance().Reset();
    f.Choose(1013, 1);
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());

    // Typing a prefix changes nothing; typing a whole name stores it and
    // drops the list down with it selected.
    name->show();
    name->lineEdit()->clear();
    // "X" begins all three names of the group but equals none, so nothing is stored yet.
    QTest::keyClicks(name->lineEdit(), "X");
    EXPECT_EQ(lamp.m_strElement, "X0");
    // "X1" is stored at once although it also begins "X10": a whole name counts even where a
    // longer one could still follow.
    QTest::keyClicks(name->lineEdit(), "1");
    EXPECT_EQ(lamp.m_strElement, "X1");
    EXPECT_TRUE(name->IsDroppedDown());
    EXPECT_EQ(Items(name), (QStringList{"X0", "X1", "X10"}));
    EXPECT_EQ(name->currentText(), "X1");
    // Closing keeps the chosen name and empties the list of the others again.
    name->hidePopup();
    EXPECT_EQ(lamp.m_strElement, "X1");
    EXPECT_EQ(Items(name), QStringList{"X1"});

    // Highlighting in the open list only takes the name on close-up.
    name->showPopup();
    // Row 2 exists only while the list is open, where it is X10. As with activated(),
    // highlighted() is sent by hand.
    name->setCurrentIndex(2);
    emit name->highlighted(2);
    EXPECT_EQ(lamp.m_strElement, "X1");
    // The close is what stores the highlighted name, so the lamp must not have changed before it.
    name->hidePopup();
    EXPECT_EQ(lamp.m_strElement, "X10");
    EXPECT_EQ(Items(name), QStringList{"X10"});
}

// Each page's name boxes ask for the widest name of the kinds of element the
// page may give its element, whichever group they show: the group box for
// every group of those kinds, the element box for every element of them; a
// device change gives them the new device's names.
TEST(Pages, NameBoxesAskForEveryNameOfTheirKinds)
{
    // A short group of each width first, then a group of each width whose
    // name and element's name have lengths of their own.
    const int widths[] = {0, 16, 32};
    // Both arrays run parallel to the widths, and their largest values lie apart on purpose: among
    // 16 and 32 the longest group name is the 28 of width 16, but the longest element name is the
    // 27 of width 32. A box that measured one kind alone, or took the last, would give a wrong
    // width.
    const int groupChars[] = {22, 28, 25}, elementChars[] = {30, 24, 27};
    const auto group = [](const QByteArray& name, const QByteArray& element, int width) {
        return ElementGroup{{{element, 0, 0}}, name, width == 0 ? 1 : 0, width, width == 32 ? 2 : 0};
    };
    AddressTable table;
    // These short groups have to come first: they are the ones selected on a reset, and they are
    // what stays when the table is later cut to three entries.
    for (int w : widths)
        table.push_back(group("A" + QByteArray::number(w), "A0", w));
    for (int i = 0; i < 3; ++i)
        table.push_back(group(QByteArray(groupChars[i], 'g'), QByteArray(elementChars[i], 'e'), widths[i]));
    // The width a name box with the entries of `like` asks for to show
    // `names` too.
    const auto asked = [](QComboBox* like, const QStringList& names) {
        // The expected width comes from a real box with the same entries, not from a pixel count,
        // so it holds under whatever font and style the test runs with.
        platform::EventComboBox box(like->isEditable());
        box.addItems(Items(like));
        platform::MakeNameBox(&box, std::make_shared<platform::NameSet>(names));
        return box.sizeHint().width();
    };
    const struct {
        const char* page;
        std::function<std::unique_ptr<CAddressPage>(IEditorContext&)> make;
        int group, element;
        QList<int> kinds; // indices in `widths`
    } cases[] = {
        {"function key",
         [](IEditorContext& e) { return std::make_unique<CFunctionKeyPage>(e); },
         1089,
         1211,
         {0, 1, 2}},
        {"bar graph", [](IEditorContext& e) { return std::make_unique<CBarGraphPage>(e); }, 1065, 1212, {1, 2}},
        {"dynamic text", [](IEditorContext& e) { return std::make_unique<CDynamicTextPage>(e); }, 1021, 1212, {0, 1}},
        {"indicator lamp", [](IEditorContext& e) { return std::make_unique<CIndicatorLampPage>(e); }, 1013, 1212, {0}},
        {"register", [](IEditorContext& e) { return std::make_unique<CRegisterPage>(e); }, 1089, 1212, {1, 2}},
        {"trend chart", [](IEditorContext& e) { return std::make_unique<CTrendChartPage>(e); }, 1089, 1212, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        CZR24TextDoc doc;
        TestEditorContext editor(doc);
        doc.m_addressTable = table;
        const std::unique_ptr<CAddressPage> page = c.make(editor);
        // The page is reset to the first of its kinds, which puts the short group of that width on
        // show, for example "A16" for the bar graph.
        page->ResetAddressCombos(widths[c.kinds.front()]);
        int groupLength = 0, elementLength = 0;
        // Takes the longest name over the page's kinds. For dynamic text, kinds 0 and 1, that is
        // 28 for groups, from width 16, and 30 for elements, from width 0.
        for (int kind : c.kinds) {
            groupLength = std::max(groupLength, groupChars[kind]);
            elementLength = std::max(elementLength, elementChars[kind]);
        }
        auto* groups = page->findChild<QComboBox*>(QString::number(c.group));
        auto* elements = page->findChild<QComboBox*>(QString::number(c.element));
        ASSERT_TRUE(groups && elements);
        // Makes sure that a short name is showing; if a long one were selected, the box could be
        // wide enough without counting the other groups.
        ASSERT_EQ(groups->currentText(), "A" + QString::number(widths[c.kinds.front()]));
        EXPECT_EQ(groups->sizeHint().width(), asked(groups, {QString(groupLength, 'g')}));
        EXPECT_EQ(elements->sizeHint().width(), asked(elements, {QString(elementLength, 'e')}));
        // Another device: only its own short names.
        doc.m_addressTable.resize(3);
        page->ResetAddressCombos(widths[c.kinds.front()]);
        // The boxes must become narrower again: a width remembered from the earlier table would
        // fail here.
        EXPECT_EQ(groups->sizeHint().width(), asked(groups, {}));
        EXPECT_EQ(elements->sizeHint().width(), asked(elements, {}));
    }
}

TEST(Pages, LoadingRunsNoHandlerAndMarksNothing)
{
    CZR24TextDoc doc;
    doc.m_addressTable = SmallTable();
    CIndicatorLampElement lamp;
    // The lamp reaches down to 40 + 32 = 72, past the panel's 64, so a handler that ran during
    // loading would be likely to show itself by moving it.
    Place(lamp, 150, 40, 32, 32);
    lamp.m_strGroup = "X";
    lamp.m_strElement = "X1";
    lamp.m_nStation = 7;
    CTextElement text;
    text.SetText("\xd6\xd0\xce\xc4");
    Place(text, 3, 4, 32, 16);
    CPictureElement picture;
    Place(picture, 5, 6, 10, 10);

    TestEditorContext editor(doc);
    CIndicatorLampPage lampPage(editor);
    CStaticTextPage textPage(editor);
    CPicturePage picturePage(editor);
    CScreenPage screenPage(editor);
    // The screen page gets no element, as it edits the document's current screen. All four pages
    // share one document, so a single mark by one of them fails the test.
    const std::pair<CPropertyDlg*, CPanelElement*> loads[] = {
        {&lampPage, &lamp}, {&textPage, &text}, {&picturePage, &picture}, {&screenPage, nullptr}};
    for (const auto& [page, element] : loads) {
        page->SetElement(element);
        page->LoadFromElement();
        // These two are called again after the load because they write to the controls as well,
        // and must be just as silent.
        page->RefreshPosition();
        page->LoadAddressCombos();
    }
    EXPECT_EQ(doc.m_bDirty, 0);
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
    EXPECT_EQ(lamp.GetPos(), QPoint(150, 40));
    EXPECT_EQ(lamp.m_strElement, "X1");
    EXPECT_EQ(lamp.GetStation(), 7);
    EXPECT_EQ(text.GetText(), "\xd6\xd0\xce\xc4");
    EXPECT_EQ(text.GetSize(), QSize(32, 16));
    EXPECT_EQ(lampPage.findChild<QLineEdit*>("1061")->text(), "7");
    EXPECT_EQ(lampPage.findChild<QComboBox*>("1212")->currentText(), "X1");
    EXPECT_EQ(textPage.findChild<QLineEdit*>("1002")->text(), "中文");
    EXPECT_EQ(picturePage.findChild<QLineEdit*>("1030")->text(), "6");
    // A page given an element of another kind edits nothing.
    lampPage.SetElement(&text);
    // The page does not hand out the text as if it were a lamp: Element() gives null, so callers
    // have to allow for null even after an element was set.
    EXPECT_EQ(lampPage.Element(), nullptr);
}
