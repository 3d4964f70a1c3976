// The layout checks' own reckoning against what Qt draws and does: the room
// a box gives its text, the hover of every kind of name, and a pick with the
// keys in every kind of box.
#include "common/layoutcheck.h"
#include "common/namepicks.h"
#include "common/ordinarynames.h"
#include "platform/ui/eventcombobox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Where `box` draws its text: its edit field.
QRect Field(const QComboBox* box)
{
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    return box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
}

// A text as wide as the room a box gives it draws as in a box 100 px wider;
// one a pixel wider draws otherwise (cut or scrolled). Names of a plant and
// the longest a device file holds, thousands of pixels wide.
TEST(TextRoom, IsWhereTheBoxDrawsItsTextWhole)
{
    for (const bool editable : {false, true})
        for (const QString& text : {ordinarynames::kPlant.groups[1].elements[0],
                                    ordinarynames::kLine.groups[3].elements[0], ordinarynames::kLongestElement}) {
            SCOPED_TRACE((editable ? "editable, " : "list, ") + text.left(20).toStdString());
            QWidget window;
            auto* layout = new QHBoxLayout(&window);
            auto* box = new QComboBox(&window);
            box->setEditable(editable);
            box->addItem(text);
            layout->addWidget(box);
            layout->addStretch();
            window.show();
            layoutcheck::SettleLayouts();
            const int advance = box->fontMetrics().horizontalAdvance(text);
            // The field with `spare` px of room beyond the text, as drawn,
            // against the same columns of the box 100 px wider.
            const auto same = [&](int spare) {
                box->setFixedWidth(box->width() + advance + spare - layoutcheck::TextRoom(box));
                layoutcheck::SettleLayouts();
                const QRect field = Field(box);
                const QImage narrow = box->grab(field).toImage();
                box->setFixedWidth(box->width() + 100);
                layoutcheck::SettleLayouts();
                return narrow == box->grab(field).toImage();
            };
            EXPECT_TRUE(same(0));
            EXPECT_FALSE(same(-1));
        }
}

// A hover shows a cut name whole and a whole one nothing; each other tooltip
// is a line, for labels, boxes and tabs alike.
TEST(WrongHoverTips, NameCutNamesNotShownWholeAndWholeNamesWithATip)
{
    const QString name = ordinarynames::kLine.groups[0].elements[0];
    struct Case {
        const char* what;
        bool cut;
        QString tip;
        bool wrong;
    } const kCases[] = {
        {"whole, no tip", false, QString(), false},          {"whole, a tip", false, name, true},
        {"cut, the whole name", true, name, false},          {"cut, no tip", true, QString(), true},
        {"cut, part of the name", true, name.left(8), true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* label = new QLabel(name, &window);
        auto* box = new QComboBox(&window);
        box->addItem(name);
        auto* tabs = new QTabBar(&window);
        tabs->setElideMode(Qt::ElideRight);
        tabs->addTab(name);
        for (QWidget* w : std::initializer_list<QWidget*>{label, box, tabs}) {
            layout->addWidget(w);
            if (c.cut)
                w->setFixedWidth(60);
        }
        label->setToolTip(c.tip);
        box->setToolTip(c.tip);
        tabs->setTabToolTip(0, c.tip);
        window.show();
        layoutcheck::SettleLayouts();
        const QStringList lines = layoutcheck::WrongHoverTips(&window);
        EXPECT_EQ(lines.size(), c.wrong ? 3 : 0) << lines.join('\n').toStdString();
    }
}

// Each kind of box picks the entry named with the keys, as a user's pick
// (activated), also where it refills its list as it opens (keeping the name
// it shows); a name it does not list picks nothing.
TEST(NamePicks, PickAnEntryOfTheOpenListWithTheKeys)
{
    const QStringList names = ordinarynames::Names(ordinarynames::kLine);
    struct Case {
        const char* what;
        std::function<QComboBox*(QWidget*)> make;
    } const kCases[] = {
        {"drop-down list", [](QWidget* p) { return new platform::EventComboBox(false, p); }},
        {"editable", [](QWidget* p) { return new platform::EventComboBox(true, p); }},
        {"plain", [](QWidget* p) { return new QComboBox(p); }},
        {"plain editable",
         [](QWidget* p) {
             auto* box = new QComboBox(p);
             box->setEditable(true);
             return box;
         }},
        {"refilled as it opens",
         [&names](QWidget* p) {
             auto* box = new platform::EventComboBox(true, p);
             QObject::connect(box, &platform::EventComboBox::DropDown, box, [box, &names] {
                 const QString kept = box->currentText();
                 box->clear();
                 box->addItems(names);
                 box->setCurrentIndex(box->findText(kept));
             });
             return box;
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(new QComboBox(&window)); // the focus before
        QComboBox* box = c.make(&window);
        layout->addWidget(box);
        box->addItems(names.mid(0, 3));
        window.show();
        QSignalSpy picked(box, qOverload<int>(&QComboBox::activated));
        const QString name = names[2];
        EXPECT_TRUE(namepicks::PickWithKeys(box, name));
        EXPECT_EQ(box->currentText().toStdString(), name.toStdString());
        EXPECT_EQ(picked.size(), 1);
        EXPECT_FALSE(namepicks::PickWithKeys(box, QStringLiteral("L2")));
        EXPECT_EQ(box->currentText().toStdString(), name.toStdString());
        EXPECT_FALSE(box->view()->isVisible());
        EXPECT_EQ(picked.size(), 1);
    }
}

} // namespace
