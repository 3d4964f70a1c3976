// The room the settings windows give a name from their opening, as Qt draws
// it: a name box shows the widest name it is given whole, though the window
// opened on a button whose function shows no names, and a text followed by a
// name reads whole in its label.
#include "common/layoutcheck.h"
#include "common/namepicks.h"
#include "common/ordinarynames.h"
#include "common/testeditorcontext.h"
#include "model/panelkeys.h"
#include "pages/namechoices.h"
#include "platform/gbk.h"
#include "platform/message.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/namelabel.h"
#include "res/stringtable.h"
#include "settings/globalbuttonrules.h"
#include "settings/ui/cglobalbuttonsdlg.h"
#include "settings/ui/cglobalkeyselectdlg.h"
#include "settings/ui/csystemsettingsdlg.h"
#include "settingsfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <algorithm>

namespace {

using ordinarynames::Device;
using ordinarynames::U;

// What `box` draws of `name`: the name elided at the room the style gives
// its text.
testing::AssertionResult ShowsWhole(const QComboBox* box, const QString& name)
{
    const int room = layoutcheck::TextRoom(box);
    const QString drawn = QFontMetricsF(box->font()).elidedText(name, Qt::ElideRight, room);
    if (box->currentText() == name && drawn == name)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << box->objectName().toStdString() << " shows \""
                                       << box->currentText().toStdString() << "\" drawn as \"" << drawn.toStdString()
                                       << "\" in " << room << " px of " << box->width();
}

// The widest of `names` as `font` draws them.
QString Widest(const QFont& font, const QStringList& names)
{
    const QFontMetricsF fm(font);
    return *std::max_element(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        return fm.horizontalAdvance(a) < fm.horizontalAdvance(b);
    });
}

// A device of 10,000 names: a coil group and a word group of 5,000 tags
// each, of varied lengths as a plant's run; each group's widest name in the
// application's font comes third, so that a pick with the keys reaches it
// soon.
Device TenThousandNames()
{
    const char* const parts[] = {"泵", "阀门", "-J", "AA", "出口压力", "Q", "温度", "-O", "液位上限", "W"};
    Device device{"10,000 names", {{U("一号站线圈"), {}, 0}, {U("一号站寄存器"), {}, 16}}, true};
    quint32 seed = 7;
    for (ordinarynames::Group& g : device.groups) {
        for (int n = 0; n < 5000; ++n) {
            QString name = QStringLiteral("L%1-").arg(n);
            for (int k = 0; k < 3; ++k) {
                seed = seed * 1103515245u + 12345u;
                name += U(parts[(seed >> 16) % std::size(parts)]);
            }
            g.elements << name;
        }
        const QString widest = Widest(QApplication::font(), g.elements);
        g.elements.removeOne(widest);
        g.elements.insert(2, widest);
    }
    return device;
}

// A button on key `key` that sets a register of `group`.
GlobalButton RegisterButton(int key, const ElementGroup& group)
{
    GlobalButton b = globalbuttons::NewButton(key, 0);
    globalbuttons::SetFunction(b, globalbuttons::kSetRegister);
    b.dataWidth = 16;
    b.typeText = platform::LoadStringGbk(61299);
    b.group = group.name;
    b.element = group.elements.front().name;
    return b;
}

// The group and element names of the table's groups of `width`.
struct KindNames {
    QStringList groups;
    QStringList elements;
    QList<QStringList> elementsOf; // by group
};
KindNames NamesOfKind(const AddressTable& table, int width)
{
    KindNames kind;
    for (const ElementGroup& g : table)
        if (g.width == width) {
            kind.groups << platform::FromGbk(g.name);
            kind.elementsOf << NamesOf(g.elements);
            kind.elements << kind.elementsOf.back();
        }
    return kind;
}

// In the shown button's boxes, picks the widest group of `kind`, then the
// group of its widest element and that element: each reads whole.
void ExpectWidestPicksWhole(QWidget* dialog, const KindNames& kind)
{
    auto* group = dialog->findChild<QComboBox*>(QStringLiteral("1089"));
    auto* element = dialog->findChild<QComboBox*>(QStringLiteral("1211"));
    ASSERT_TRUE(group->isVisible() && element->isVisible());
    const QString widestGroup = Widest(group->font(), kind.groups);
    ASSERT_TRUE(namepicks::PickWithKeys(group, widestGroup)) << widestGroup.toStdString();
    EXPECT_TRUE(ShowsWhole(group, widestGroup));
    const QString widestElement = Widest(element->font(), kind.elements);
    for (qsizetype g = 0; g < kind.groups.size(); ++g)
        if (kind.elementsOf[g].contains(widestElement)) {
            ASSERT_TRUE(namepicks::PickWithKeys(group, kind.groups[g]));
            break;
        }
    ASSERT_TRUE(namepicks::PickWithKeys(element, widestElement)) << widestElement.toStdString();
    EXPECT_TRUE(ShowsWhole(element, widestElement));
    EXPECT_FALSE(namepicks::AtItsRoom(dialog)) << "the window has room for its names";
}

} // namespace

// The global buttons opened on a screen jump, whose function shows no
// names, then a coil button added and a register button selected: the
// dialog opened as wide as their names need.
TEST(NameRoom, GlobalButtonsOpenedOnAScreenJumpShowTheWidestNamesWhole)
{
    for (const Device& device : {ordinarynames::kPlant, ordinarynames::kTypical, TenThousandNames()}) {
        SCOPED_TRACE(device.name);
        CZR24TextDoc doc;
        FillSettingsDevice(doc);
        ordinarynames::PutFirst(doc.m_addressTable, device);
        const auto words = std::find_if(doc.m_addressTable.begin(), doc.m_addressTable.end(),
                                        [](const ElementGroup& g) { return g.width == 16; });
        doc.m_globalButtons = {JumpButton(0), RegisterButton(1, *words)};
        TestEditorContext editor(doc);
        CGlobalButtonsDlg d(editor);
        d.m_runKeyChoice = [](CGlobalKeySelectDlg& choice) {
            choice.InitKeys(false);
            choice.accept();
            return int(platform::IDOK);
        };
        d.show();
        layoutcheck::SettleLayouts();
        ASSERT_FALSE(d.findChild<QComboBox*>(QStringLiteral("1211"))->isVisible()) << "opened on the jump";

        {
            SCOPED_TRACE("a coil button added");
            d.findChild<QAbstractButton*>(QStringLiteral("1142"))->click();
            layoutcheck::SettleLayouts();
            ExpectWidestPicksWhole(&d, NamesOfKind(doc.m_addressTable, 0));
        }
        {
            SCOPED_TRACE("the register button selected");
            auto* keys = d.findChild<QComboBox*>(QStringLiteral("1021"));
            ASSERT_TRUE(namepicks::PickWithKeys(keys, res::LoadString(panelkeys::GlobalKeyTextId(1))));
            ExpectWidestPicksWhole(&d, NamesOfKind(doc.m_addressTable, 16));
        }
    }
}

namespace {

// Elements whose names hold pairs that the desktop's Latin face widens
// ("-J", "-Q", "-O", "AA" in DejaVu Sans), after a short one; "-J" fourteen
// times after the same characters in an order none widens and an 'i', wider
// by its characters' advances side by side but narrower drawn. The longest
// need more than the element box beside them, so that the texts that name
// them decide their column's width.
const QStringList kPairedNames = {
    QStringLiteral("D0"),
    QString(14, QLatin1Char('J')) + QString(14, QLatin1Char('-')) + QLatin1Char('i'),
    QStringLiteral("-J").repeated(14),
    QStringLiteral("A").repeated(26),
    QStringLiteral("-Q-O").repeated(6) + QStringLiteral("-Q"),
    QStringLiteral("J-QAA-OAA-JAA-QAA-OAA-JAA"),
    QStringLiteral("D1"),
};

// The room `label` draws its text in: its contents, less its margin.
int RoomOf(const QLabel* label)
{
    return label->contentsRect().width() - 2 * label->margin();
}

// Whether `label`'s whole text is drawn in `room`: the text elided at it is
// the text itself.
testing::AssertionResult ReadsWholeIn(const QLabel* label, int room)
{
    const QString drawn = QFontMetricsF(label->font()).elidedText(label->text(), Qt::ElideRight, room);
    if (drawn == label->text())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << label->objectName().toStdString() << " \"" << label->text().toStdString()
                                       << "\" drawn as \"" << drawn.toStdString() << "\" in " << room << " px";
}

} // namespace

// The system settings opened on the short first element, each element then
// picked: the element box shows it whole, and the texts that name it and
// the next ("对应  " and the name) read whole, in the room the dialog gave
// them as it opened, not only in one it grew to.
TEST(NameRoom, SystemSettingsTextsOfANameReadWhole)
{
    CZR24TextDoc doc;
    FillSettingsDevice(doc);
    ElementGroup paired;
    paired.name = "P";
    paired.width = 16;
    for (const QString& name : kPairedNames)
        paired.elements.push_back({platform::ToGbk(name), 0x50 + int(paired.elements.size()), 0});
    doc.m_addressTable.push_back(paired);
    doc.m_strControlGroup = paired.name;
    doc.m_strControlElement = paired.elements.front().name;
    doc.m_bAutoSwitchScreen = doc.m_bReportScreen = 1;
    CSystemSettingsDlg d(doc, true);
    d.show();
    layoutcheck::SettleLayouts();
    ASSERT_FALSE(namepicks::AtItsRoom(&d)) << "the window has room for its names";
    const QList<const QLabel*> labels = {d.m_autoSwitchText, d.m_reportText};
    QList<int> opened; // the room each had as the dialog opened
    for (const QLabel* label : labels)
        opened << RoomOf(label);
    const QString prefix = res::LoadString(61357);
    for (qsizetype n = 0; n + 1 < kPairedNames.size(); ++n) {
        SCOPED_TRACE(kPairedNames[n].toStdString());
        ASSERT_TRUE(namepicks::PickWithKeys(d.m_elementBox, kPairedNames[n]));
        ASSERT_EQ(d.m_autoSwitchText->text(), prefix + kPairedNames[n]);
        ASSERT_EQ(d.m_reportText->text(), prefix + kPairedNames[n + 1]);
        EXPECT_TRUE(ShowsWhole(d.m_elementBox, kPairedNames[n]));
        for (qsizetype l = 0; l < labels.size(); ++l) {
            EXPECT_TRUE(ReadsWholeIn(labels[l], RoomOf(labels[l])));
            EXPECT_TRUE(ReadsWholeIn(labels[l], opened[l])) << "as the dialog opened";
        }
    }
}
