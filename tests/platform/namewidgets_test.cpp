// The name widgets as Qt lays them out and draws them: a name box's hint
// follows its font, its entries and its style and leaves room to show its
// widest name whole, a tab at its hint and a label of a text and a name draw
// them whole, the hover tells a cut name from a whole one as the edit field
// draws it, passes a whole one's hover on to the widgets around it, keeps a
// tab's tip to that tab and comes to a cut name reached from under another
// tip, and the tab keys pass over tabs that cannot be selected.
#include "common/layoutcheck.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/namebox.h"
#include "platform/ui/namelabel.h"
#include "platform/ui/nametabbar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionTab>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

using platform::EventComboBox;

namespace {

// Hides any tip at once, also one fading out.
void HideTips()
{
    QToolTip::hideText();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("qtooltip_label"))
            top->hide();
}

// The tip a hover over `widget` at `pos` (its middle where not given) shows,
// in UTF-8, "" where none shows; the tip is left showing. The event goes to
// the control under the pointer (a box's edit field) and on up from one that
// takes none, as a hover's does.
std::string Hover(QWidget* widget, std::optional<QPoint> pos = std::nullopt)
{
    HideTips();
    const QPoint at = pos.value_or(widget->rect().center());
    QWidget* under = widget->childAt(at) ? widget->childAt(at) : widget;
    QHelpEvent hover(QEvent::ToolTip, under->mapFrom(widget, at), widget->mapToGlobal(at));
    QApplication::sendEvent(under, &hover);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
}

EventComboBox* NewNameBox(bool editable, const QStringList& entries)
{
    auto* box = new EventComboBox(editable);
    box->addItems(entries);
    platform::MakeNameBox(box);
    return box;
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The box's edit field as it paints now; it scrolls its text only as it
// paints.
void Paint(QLineEdit* edit)
{
    QImage image(edit->size(), QImage::Format_ARGB32_Premultiplied);
    edit->render(&image);
}

// Where the edit field draws its caret.
QRect Caret(const QLineEdit* edit)
{
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

QFont PixelFont(const QFont& base, int pixels)
{
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

// A name box, its own font or its window's changed after it was measured,
// beside a box made in the new font.
struct Refonted {
    struct Case {
        const char* name;
        bool editable;
        bool window; // the window's font changes, the box takes it
        int pixels;
    };
    static constexpr Case kCases[] = {
        {"its own font larger", false, false, 24},
        {"its own font smaller", false, false, 9},
        {"its window's font larger", false, true, 24},
        {"an edit field's font larger", true, false, 24},
        {"an edit field's window's font smaller", true, true, 9},
    };

    explicit Refonted(const Case& c)
    {
        const QStringList names = {QStringLiteral("D0"), QString(24, QChar(0x4FDD)) + QStringLiteral("WW")};
        auto* row = new QHBoxLayout(&window);
        box = NewNameBox(c.editable, names);
        row->addWidget(box);
        window.show();
        before = box->sizeHint(); // measured in the first font
        minimumBefore = box->minimumSizeHint();
        const QFont font = PixelFont(box->font(), c.pixels);
        if (c.window)
            window.setFont(font);
        else
            box->setFont(font);
        larger = c.pixels > QFontInfo(QApplication::font()).pixelSize();
        fresh = NewNameBox(c.editable, names);
        fresh->setParent(&other);
        fresh->setFont(font);
    }

    QWidget window, other;
    EventComboBox* box;
    EventComboBox* fresh;
    QSize before, minimumBefore;
    bool larger;
};

} // namespace

// A name box asks for what its widest name takes in the font it has now:
// given a larger or a smaller font, its own or its window's, it asks to be as
// wide as a box made in that font.
TEST(NameBox, AsksForItsWidestNameInTheFontItHasNow)
{
    for (const Refonted::Case& c : Refonted::kCases) {
        SCOPED_TRACE(c.name);
        Refonted refonted(c);
        ASSERT_EQ(refonted.box->font(), refonted.fresh->font());
        EXPECT_EQ(refonted.box->sizeHint().width(), refonted.fresh->sizeHint().width());
        if (refonted.larger) {
            EXPECT_GT(refonted.box->sizeHint().width(), refonted.before.width());
        } else {
            EXPECT_LT(refonted.box->sizeHint().width(), refonted.before.width());
        }
    }
}

// As wide, so tall: a name box given another font asks for the height of a
// line in it, and may be given no less than kNameChars characters of it, as
// a box made in that font.
TEST(NameBox, AsksForTheHeightAndTheLeastOfTheFontItHasNow)
{
    for (const Refonted::Case& c : Refonted::kCases) {
        SCOPED_TRACE(c.name);
        Refonted refonted(c);
        EXPECT_EQ(refonted.box->sizeHint().height(), refonted.fresh->sizeHint().height())
            << "in the first font " << refonted.before.height();
        EXPECT_EQ(refonted.box->minimumSizeHint(), refonted.fresh->minimumSizeHint())
            << "in the first font " << refonted.minimumBefore.width() << " x " << refonted.minimumBefore.height();
    }
}

// An edit field lays its text out whole from its start only where it has room
// for the caret after it (in some versions of Qt for the font's bearings as
// well); else it keeps the text scrolled as far as it last was. An editable name box at its hint shows its widest
// name from its start whatever the field showed before: a longer text typed,
// or the box given less than its hint for a while.
TEST(NameBox, AnEditFieldAtItsHintShowsItsWidestNameFromItsStart)
{
    const QString widest = QString(20, QChar(0x4FDD)) + QStringLiteral("WM");
    struct Case {
        const char* name;
        // What the field shows before the name is shown again.
        std::function<void(EventComboBox* box)> before;
    };
    const Case cases[] = {
        {"a longer text typed",
         [](EventComboBox* box) {
             box->lineEdit()->setFocus();
             box->lineEdit()->end(false);
             QTest::keyClicks(box->lineEdit(), QStringLiteral("WWWWWWWW"));
             Paint(box->lineEdit());
         }},
        {"given less than its hint, then its hint again",
         [](EventComboBox* box) {
             const int hint = box->sizeHint().width();
             box->setFixedWidth(hint - 40);
             Paint(box->lineEdit());
             box->setMinimumWidth(0);
             box->setMaximumWidth(QWIDGETSIZE_MAX);
             Settle();
             ASSERT_EQ(box->width(), hint);
         }},
    };
    for (const int pixels : {12, 20, 32})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(pixels);
            QWidget window;
            window.setFont(PixelFont(window.font(), pixels));
            auto* row = new QHBoxLayout(&window);
            EventComboBox* box = NewNameBox(true, {QStringLiteral("D0"), widest});
            row->addWidget(box);
            row->addStretch();
            window.resize(box->sizeHint().width() + 400, 100);
            window.show();
            Settle();
            ASSERT_EQ(box->width(), box->sizeHint().width());
            box->ShowKept(widest);
            Paint(box->lineEdit());
            const QRect fromStart = Caret(box->lineEdit()); // the caret after the name

            c.before(box);
            box->ShowKept(widest);
            Paint(box->lineEdit());
            EXPECT_EQ(Caret(box->lineEdit()), fromStart)
                << "scrolled by " << fromStart.x() - Caret(box->lineEdit()).x() << " px";
            EXPECT_EQ(Hover(box), "");
            HideTips();
        }
}

// A hover over an edit field tells a cut name from a whole one as the field
// draws it: within its contents less its text margins, 2 px each side and
// the caret, which a drop-down list's room does not take off. At the width
// where the field shows the name whole no tip shows; a pixel narrower the
// name shows whole in the tip.
TEST(NameHover, AnEditFieldsNameIsCutWhereTheFieldScrollsIt)
{
    const QString name = QString(14, QChar(0x4FDD)) + QStringLiteral("D1");
    const struct {
        const char* name;
        QMargins textMargins;
    } cases[] = {
        {"no text margins", {}},
        {"text margins", {9, 0, 7, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        EventComboBox* box = NewNameBox(true, {name});
        box->setParent(&window);
        box->lineEdit()->setTextMargins(c.textMargins);
        box->move(10, 10);
        window.resize(800, 100);
        window.show();
        box->setFixedWidth(500);
        box->ShowKept(name);
        // The widest text the field shows whole, as the field's own caret
        // finds it, is the name's width at this width of the box.
        const int whole = 500 + box->fontMetrics().horizontalAdvance(name) - layoutcheck::TextRoom(box);
        for (const int width : {whole, whole - 1}) {
            SCOPED_TRACE(width);
            box->setFixedWidth(width);
            const bool cut = box->fontMetrics().horizontalAdvance(name) > layoutcheck::TextRoom(box);
            ASSERT_EQ(cut, width < whole);
            EXPECT_EQ(Hover(box), cut ? name.toStdString() : "");
            HideTips();
        }
    }
}

// A hover over a whole name is not the name widget's: it goes on to the
// widgets around it, which may show a tip of their own; over a cut name the
// name's tip shows, not theirs.
TEST(NameHover, OverAWholeNameTheTipAroundShowsOverACutOneTheName)
{
    const QString longName(30, QChar(0x4FDD)), shortName = QStringLiteral("D0");
    const QString around = QStringLiteral("the panel's own tip");
    QWidget window;
    auto* panel = new QWidget(&window);
    panel->setToolTip(around);
    (new QVBoxLayout(&window))->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    EventComboBox* box = NewNameBox(false, {});
    EventComboBox* editable = NewNameBox(true, {});
    auto* label = new platform::NameLabel;
    auto* bar = new platform::NameTabBar;
    bar->addTab(QString());
    for (QWidget* w : std::initializer_list<QWidget*>{box, editable, label, bar}) {
        column->addWidget(w, 0, Qt::AlignLeft);
        w->setFixedWidth(160);
    }
    window.resize(700, 300);
    window.show();
    Settle();
    struct Case {
        const char* name;
        QWidget* widget;
        std::function<void(const QString&)> show;
    };
    const Case cases[] = {
        {"a list", box, [&](const QString& name) { box->SetOnly(name); }},
        {"an edit field", editable, [&](const QString& name) { editable->SetOnly(name); }},
        {"a label", label, [&](const QString& name) { label->setText(name); }},
        {"a tab", bar, [&](const QString& name) { bar->setTabText(0, name); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : {shortName, longName, shortName}) {
            SCOPED_TRACE(name.size());
            c.show(name);
            Settle();
            const std::optional<QPoint> at =
                c.widget == bar ? std::optional<QPoint>(bar->tabRect(0).center()) : std::nullopt;
            EXPECT_EQ(Hover(c.widget, at), (name == longName ? name : around).toStdString());
        }
    }
    HideTips();
}

// A tab's tip stands while the pointer stays on that tab: moved onto
// another tab of the bar, it goes.
TEST(NameHover, ATabsTipGoesAsThePointerLeavesTheTab)
{
    QWidget window;
    auto* bar = new platform::NameTabBar(&window);
    const QString longName(40, QChar(0x4FDD));
    bar->addTab(longName);
    bar->addTab(QStringLiteral("D0"));
    bar->addTab(QStringLiteral("D1"));
    window.resize(500, 100);
    window.show();
    // Settled, so that no change of focus or activation takes the tip away.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    bar->setGeometry(0, 0, 300, bar->sizeHint().height());
    bar->setCurrentIndex(1); // the long tab scrolled partly out of view
    Settle();
    ASSERT_TRUE(bar->IsCut(0));
    const QRect cutTab = bar->tabRect(0) & bar->rect();
    ASSERT_FALSE(cutTab.isEmpty());
    const QPoint onCut = cutTab.center(), onOther = bar->tabRect(1).center();
    ASSERT_EQ(bar->tabAt(onCut), 0);
    ASSERT_EQ(bar->childAt(onOther), nullptr);

    QTest::qWait(50);
    ASSERT_EQ(Hover(bar, onCut), longName.toStdString());
    for (const QPoint& to : {QPoint(onCut.x() + 1, onCut.y()), onOther}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(bar->mapToGlobal(to)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        QTest::qWait(500); // a tip told to go fades after 300 ms
        EXPECT_EQ(QToolTip::isVisible(), to != onOther) << to.x();
    }
    HideTips();
}

// The tab keys pass over a tab that cannot be selected, disabled or hidden,
// to the next one that can, either way and round the end; where none other
// can be selected the tab stays.
TEST(NameTabBar, TheTabKeysPassOverTabsThatCannotBeSelected)
{
    QDialog d;
    auto* column = new QVBoxLayout(&d);
    auto* bar = new platform::NameTabBar;
    for (const char* caption : {"HR0", "HR1", "HR2", "HR3"})
        bar->addTab(QString::fromLatin1(caption));
    auto* edit = new QLineEdit;
    column->addWidget(bar);
    column->addWidget(edit);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    edit->setFocus();
    const struct {
        const char* name;
        QList<int> disabled, hidden;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int from, to;
    } cases[] = {
        {"Ctrl+Tab before a disabled tab", {1}, {}, Qt::Key_Tab, Qt::ControlModifier, 0, 2},
        {"Ctrl+Tab before a hidden tab", {}, {1}, Qt::Key_Tab, Qt::ControlModifier, 0, 2},
        {"Ctrl+PgDn before a disabled and a hidden tab", {1}, {2}, Qt::Key_PageDown, Qt::ControlModifier, 0, 3},
        {"Ctrl+Shift+Tab after a disabled tab", {2}, {}, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 3, 1},
        {"Ctrl+PgUp round the start past a hidden tab", {}, {3}, Qt::Key_PageUp, Qt::ControlModifier, 0, 2},
        {"Ctrl+Tab round the end past a disabled tab", {0}, {}, Qt::Key_Tab, Qt::ControlModifier, 3, 1},
        {"Ctrl+Tab with no other tab to select", {0, 2}, {3}, Qt::Key_Tab, Qt::ControlModifier, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < bar->count(); ++i) {
            bar->setTabEnabled(i, !c.disabled.contains(i));
            bar->setTabVisible(i, !c.hidden.contains(i));
        }
        bar->setCurrentIndex(c.from);
        ASSERT_EQ(bar->currentIndex(), c.from);
        QTest::keyClick(edit, c.key, c.modifiers);
        EXPECT_EQ(bar->currentIndex(), c.to);
        EXPECT_EQ(QApplication::focusWidget(), edit);
    }
}

namespace {

// The application's style made `name` while it lives.
class AppStyle {
public:
    explicit AppStyle(const char* name) : m_before(QApplication::style()->name())
    {
        QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(name)));
    }
    ~AppStyle() { QApplication::setStyle(QStyleFactory::create(m_before)); }
    AppStyle(const AppStyle&) = delete;
    AppStyle& operator=(const AppStyle&) = delete;

private:
    QString m_before;
};

constexpr const char* kStyles[] = {"Fusion", "Windows"};

// The windows' font at 13 px: DejaVu Sans widens "-J", "-Q", "-O" and "AA"
// there.
QFont Font13()
{
    return PixelFont(QApplication::font(), 13);
}

// A name of pairs that a font may widen, and a plainer one of the same
// characters, each of 32.
const QString kPairs = QStringLiteral("-J-Q-OAA-J-Q-OAA-J-Q-OAA-J-Q-OAA");
const QString kPlainer = QStringLiteral("JJJJQQQQOOOOA-A-A-A-A-A-A-A-----");

// The names of the cases, the plainer before the one of pairs.
struct NameCase {
    const char* name;
    QStringList names;
};
const NameCase kNameCases[] = {
    {"short Latin group names",
     {QStringLiteral("Word"), QStringLiteral("FKX"), QStringLiteral("JFc"), QStringLiteral("AI"), QStringLiteral("Bit"),
      QStringLiteral("HR"), QStringLiteral("Coil"), QStringLiteral("DI")}},
    {"pairs that widen behind a plainer name", {kPlainer, kPairs}},
    {"names holding a tab", {QStringLiteral("HR 40001"), QStringLiteral("HR\t40001"), QStringLiteral("A\tB\tC\tD")}},
    {"Chinese names", {QStringLiteral("D0"), QString(20, QChar(0x4FDD)) + QStringLiteral("WM")}},
};

QImage Rendered(QWidget* widget, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

// The style option a combo box paints itself with.
struct ComboOption : QComboBox {
    using QComboBox::initStyleOption;
};

// The drop-down list `box` as it paints itself `width` px wide, showing
// `text`.
QImage ListDrawn(const QComboBox* box, const QString& text, int width)
{
    QStyleOptionComboBox option;
    (box->*&ComboOption::initStyleOption)(&option);
    option.rect.setWidth(width);
    option.currentText = text;
    QImage image(width, box->height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(box->font());
    box->style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, box);
    box->style()->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, box);
    return image;
}

// Where `box` shows `text` cut as Qt draws it, "" where it shows it whole: a
// drop-down list inks no column of it past where it clips a longer text (its
// ink as drawn in a box 300 px wider); an edit field shows it at its end as
// at its start, unscrolled.
std::string CutAsDrawn(EventComboBox* box, const QString& text)
{
    if (QLineEdit* edit = box->lineEdit()) {
        box->ShowKept(text);
        edit->home(false);
        const QImage start = Rendered(edit, edit->size());
        edit->end(false);
        return Rendered(edit, edit->size()) == start ? "" : "scrolled";
    }
    const int wide = box->width() + 300;
    const int inked = layoutcheck::DifferingColumns(ListDrawn(box, text, wide), ListDrawn(box, QString(), wide)).second;
    const int clip = layoutcheck::DifferingColumns(ListDrawn(box, QString(400, QLatin1Char('_')), box->width()),
                               ListDrawn(box, QString(), box->width()))
                         .second;
    return inked <= clip ? "" : "inked to column " + std::to_string(inked) + ", clipped at " + std::to_string(clip);
}

// Where `label` shows its text cut as Qt draws it, "" where it shows it
// whole: its text as drawn is the text a label like it 300 px wider draws,
// nothing of it elided or past its width.
std::string CutAsDrawn(platform::NameLabel* label)
{
    platform::NameLabel wider;
    wider.setFont(label->font());
    wider.setContentsMargins(label->contentsMargins());
    wider.setMargin(label->margin());
    wider.setText(label->text());
    const QSize size(label->width() + 300, label->height());
    wider.resize(size);
    const auto drawn = [&size](QWidget* w) { // its text alone
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        w->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    const int first = layoutcheck::DifferingColumns(drawn(&wider), drawn(label)).first;
    return first < 0 ? "" : "drawn otherwise from column " + std::to_string(first);
}

// A bar whose tabs' style options are those it paints them with.
struct OptionedBar : platform::NameTabBar {
    using platform::NameTabBar::tabSizeHint;
    using QTabBar::initStyleOption;
};

} // namespace

// A tab of the bar at its hint draws its caption whole: the caption the bar
// gives the style is its whole text, and so is the caption elided at the
// room the style gives the text in the tab. The bar's hover agrees.
TEST(NameTabBar, ATabAtItsHintDrawsItsCaptionWhole)
{
    for (const char* style : kStyles) {
        SCOPED_TRACE(style);
        const AppStyle styled(style);
        for (const QFont& font : {QApplication::font(), Font13()})
            for (const NameCase& c : kNameCases) {
                SCOPED_TRACE(c.name);
                SCOPED_TRACE(QFontInfo(font).pixelSize());
                QWidget window;
                auto* bar = new OptionedBar;
                bar->setFont(font);
                for (const QString& name : c.names)
                    bar->addTab(name);
                (new QVBoxLayout(&window))->addWidget(bar, 0, Qt::AlignLeft);
                window.resize(bar->sizeHint().width() + 100, 100);
                window.show();
                Settle();
                ASSERT_EQ(bar->width(), bar->sizeHint().width());
                for (int i = 0; i < bar->count(); ++i) {
                    SCOPED_TRACE(bar->tabText(i).toStdString());
                    QStyleOptionTab option;
                    bar->initStyleOption(&option, i);
                    EXPECT_EQ(option.text, bar->tabText(i));
                    const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
                    EXPECT_EQ(bar->fontMetrics().elidedText(bar->tabText(i), Qt::ElideRight, room.width(),
                                                            Qt::TextShowMnemonic),
                              bar->tabText(i))
                        << room.width() << " px";
                    EXPECT_FALSE(bar->IsCut(i));
                    EXPECT_EQ(Hover(bar, bar->tabRect(i).center()), "");
                }
            }
    }
}

// A name box at its hint shows its widest name whole as Qt draws it, as the
// name is picked, and its list lays out every entry whole: a drop-down list
// and an edit field, in either style, also where a font widens pairs of its
// characters and where a name holds a tab (which a drop-down list draws as a
// space, an edit field and a list lay out to the next stop, whichever of
// them measured it first).
TEST(NameBox, AtItsHintShowsEveryNameWholeAsPicked)
{
    for (const char* style : kStyles) {
        SCOPED_TRACE(style);
        const AppStyle styled(style);
        for (const bool editableFirst : {false, true})
            for (const NameCase& c : kNameCases)
                for (const bool editable : {editableFirst, !editableFirst}) {
                    SCOPED_TRACE(c.name);
                    SCOPED_TRACE(editable ? "an edit field" : "a drop-down list");
                    QWidget window;
                    // A font of its own for each order of the two.
                    window.setFont(PixelFont(QApplication::font(), editableFirst ? 13 : 14));
                    auto* row = new QHBoxLayout(&window);
                    EventComboBox* box = NewNameBox(editable, c.names);
                    row->addWidget(box);
                    row->addStretch();
                    window.resize(box->sizeHint().width() + 300, 100);
                    window.show();
                    Settle();
                    ASSERT_EQ(box->width(), box->sizeHint().width());
                    for (int i = 0; i < box->count(); ++i) {
                        SCOPED_TRACE(box->itemText(i).toStdString());
                        box->setCurrentIndex(i);
                        EXPECT_EQ(CutAsDrawn(box, box->itemText(i)), "");
                        EXPECT_EQ(Hover(box), "");
                    }
                    HideTips();
                    // Its list is as wide as its delegate lays out each entry.
                    box->showPopup();
                    const QAbstractItemView* list = box->view();
                    for (int i = 0; i < box->count(); ++i)
                        EXPECT_GE(list->viewport()->width(), list->sizeHintForIndex(box->model()->index(i, 0)).width())
                            << box->itemText(i).toStdString();
                    box->hidePopup();
                }
    }
}

// A name box measures its names again once its entries or its style
// change: given rows, it asks for what a box made with them asks and shows
// the widest whole at that hint; given another style, it asks for its hint
// and least in that style.
TEST(NameBox, AsksAgainOnceRowsAreInsertedOrItsStyleChanges)
{
    const QString wider = QString(24, QChar(0x4FDD)) + QStringLiteral("WW");
    const QStringList names = {QStringLiteral("D0"), QStringLiteral("D1")};
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    struct Case {
        const char* name;
        bool editable;
        std::function<void(EventComboBox*)> change;
    };
    const auto insert = [&](EventComboBox* box) { box->insertItem(1, wider); };
    const auto restyle = [&](EventComboBox* box) { box->setStyle(windows.get()); };
    const Case cases[] = {
        {"a row inserted", false, insert},
        {"a row inserted in an edit field's list", true, insert},
        {"another style", false, restyle},
        {"another style for an edit field", true, restyle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window, other;
        auto* row = new QHBoxLayout(&window);
        EventComboBox* box = NewNameBox(c.editable, names);
        row->addWidget(box);
        row->addStretch();
        window.resize(800, 100);
        window.show();
        Settle();
        const QSize before = box->sizeHint(), leastBefore = box->minimumSizeHint();

        c.change(box);
        Settle();
        QStringList now;
        for (int i = 0; i < box->count(); ++i)
            now << box->itemText(i);
        EventComboBox* fresh = NewNameBox(c.editable, now);
        fresh->setParent(&other);
        if (box->style() == windows.get())
            fresh->setStyle(windows.get());
        EXPECT_EQ(box->sizeHint(), fresh->sizeHint())
            << "asked for " << before.width() << " x " << before.height() << " before";
        EXPECT_EQ(box->minimumSizeHint(), fresh->minimumSizeHint())
            << "least " << leastBefore.width() << " x " << leastBefore.height() << " before";
        ASSERT_EQ(box->width(), box->sizeHint().width());
        for (int i = 0; i < box->count(); ++i) {
            box->setCurrentIndex(i);
            EXPECT_EQ(CutAsDrawn(box, box->itemText(i)), "") << box->itemText(i).toStdString();
        }
        box->setStyle(nullptr);
    }
}

// A label that shows a text followed by a name, measured as one text, reads
// whole as Qt draws it at the hint it asked for as its window opened, as the
// name is picked; so does a label of a name alone. A font may widen the pair that stands across the text
// and the name ("-J", "-O" in DejaVu Sans).
TEST(NameLabel, AtItsHintDrawsATextAndANameWhole)
{
    const QStringList prefixes = {QString(), QStringLiteral("-"), QStringLiteral("Report -"),
                                  QStringLiteral("Jump to -"), QString::fromUtf8("自动切换 x-")};
    const QStringList names = {QStringLiteral("JOB"), QStringLiteral("Jump"), QStringLiteral("OA"),
                               QStringLiteral("Joe"), kPairs, QStringLiteral("HR\t40001"),
                               QString(12, QChar(0x5BC4))};
    for (const QFont& font : {QApplication::font(), Font13()})
        for (const QString& prefix : prefixes)
            for (const QString& name : names) {
                SCOPED_TRACE((prefix + name).toStdString());
                SCOPED_TRACE(QFontInfo(font).pixelSize());
                QWidget window;
                window.setFont(font);
                auto* label = new platform::NameLabel;
                label->setText(prefix);
                label->SetNameChoices(std::make_shared<platform::NameSet>(QStringList{QStringLiteral("D0"), name}),
                                      prefix);
                (new QHBoxLayout(&window))->addWidget(label);
                window.show();
                Settle();
                // The window as it opened, for whatever name it may show.
                window.setFixedSize(window.size());
                const int asked = label->sizeHint().width();
                ASSERT_EQ(label->width(), asked);
                label->setText(prefix + name); // as its window shows a name picked
                Settle();
                ASSERT_EQ(label->width(), asked);
                EXPECT_EQ(CutAsDrawn(label), "");
                EXPECT_FALSE(label->IsCut());
                EXPECT_EQ(Hover(label), "");
                HideTips();
            }
}

// A tab given less room than its caption needs tells a cut caption from a
// whole one as the bar draws it: its caption alone in a bar a pixel or more
// narrower than its hint (which the bar elides), or beside a close button or
// an icon, which its hint does not count. Where the caption elided at the
// room the style gives the text in the tab as laid out is not the whole
// caption, the tab is cut and its hover shows the caption; where the room
// holds the caption's measure, it is whole and no tip shows. In either
// style.
TEST(NameTabBar, ATabGivenLessThanItsCaptionIsCutWhereItDrawsItCut)
{
    QPixmap square(16, 16);
    square.fill(Qt::darkGreen);
    const struct {
        const char* name;
        bool closable;
        QIcon icon;
    } besides[] = {
        {"the caption alone", false, QIcon()},
        {"a close button", true, QIcon()},
        {"an icon", false, QIcon(square)},
    };
    for (const char* style : kStyles) {
        SCOPED_TRACE(style);
        const AppStyle styled(style);
        for (const QFont& font : {QApplication::font(), Font13()})
            for (const auto& beside : besides)
                for (const NameCase& c : kNameCases)
                    for (const QString& caption : c.names)
                        for (const int less : {0, 1, 2, 40}) {
                            SCOPED_TRACE(QFontInfo(font).pixelSize());
                            SCOPED_TRACE(beside.name);
                            SCOPED_TRACE(caption.toStdString());
                            SCOPED_TRACE(less);
                            QWidget window;
                            auto* bar = new OptionedBar;
                            bar->setFont(font);
                            bar->setTabsClosable(beside.closable);
                            bar->addTab(beside.icon, caption);
                            (new QVBoxLayout(&window))->addWidget(bar, 0, Qt::AlignLeft);
                            const int hint = bar->sizeHint().width();
                            bar->setFixedWidth(hint - less);
                            window.resize(hint + 100, 100);
                            window.show();
                            Settle();
                            QStyleOptionTab option;
                            bar->initStyleOption(&option, 0);
                            const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
                            const bool drawnCut = option.text != caption ||
                                                  bar->fontMetrics().elidedText(caption, Qt::ElideRight, room.width(),
                                                                                Qt::TextShowMnemonic) != caption;
                            const int measure = platform::NameWidth(font, caption, platform::Tabs::ToStop);
                            const std::string why = std::to_string(room.width()) + " px for " +
                                                    std::to_string(measure) + ", the tab " +
                                                    std::to_string(bar->tabRect(0).width()) + " px of its hint " +
                                                    std::to_string(bar->tabSizeHint(0).width());
                            if (drawnCut) {
                                EXPECT_TRUE(bar->IsCut(0)) << why;
                            } else if (room.width() >= measure) {
                                EXPECT_FALSE(bar->IsCut(0)) << why;
                            } // else its ink reaches past the room: cut as measured
                            const QPoint on(room.left() + 1, room.center().y());
                            if (!bar->childAt(on)) { // not on its close button
                                EXPECT_EQ(Hover(bar, on), bar->IsCut(0) ? caption.toStdString() : "");
                            }
                            HideTips();
                        }
    }
}

// A label given a pixel less than the measure of its text shows it cut, and
// its hover shows it whole; given the measure, it shows it whole. Among the
// texts, those whose fractional advance is just past a whole pixel, which
// the nearest pixel would take as fitting a pixel less.
TEST(NameLabel, APixelShortOfItsTextsMeasureIsCut)
{
    // Tag names, Latin and Chinese, and names of pairs a font may widen.
    const QStringList candidates =
        QString::fromUtf8("Word|Coil|Bit|HR|FKX|JFc|Timer|Counter|Pump|Motor|Valve|Alarm|Start|Stop|Reset|Level|"
                          "Speed|Temp|Fault|Ready|D100|M8000|X0-X7|Y10|Line 2 feed|Jump to -JOB|启动|寄存器|"
                          "自动切换 x-D0|D0 保存|温度 T1|报警复位 R")
            .split(QLatin1Char('|'))
        << kPairs << kPlainer;
    const struct {
        const char* name;
        QMargins contents;
        int margin;
    } cases[] = {
        {"no margins", {}, 0},
        {"contents margins and a margin", {3, 0, 5, 0}, 2},
    };
    for (const QFont& font : {QApplication::font(), Font13()}) {
        SCOPED_TRACE(QFontInfo(font).pixelSize());
        const QFontMetricsF metrics(font);
        QStringList texts;
        for (const QString& text : candidates) {
            const qreal advance = metrics.horizontalAdvance(text);
            const qreal fraction = advance - std::floor(advance);
            if (fraction > 0 && fraction < 0.5)
                texts << text;
        }
        ASSERT_FALSE(texts.isEmpty()) << "no text a fraction of a pixel past a whole one";
        for (const auto& c : cases)
            for (const QString& text : texts)
                for (const int less : {1, 0}) {
                    SCOPED_TRACE(c.name);
                    SCOPED_TRACE(text.toStdString());
                    SCOPED_TRACE(less);
                    QWidget window;
                    window.setFont(font);
                    auto* label = new platform::NameLabel;
                    label->setContentsMargins(c.contents);
                    label->setMargin(c.margin);
                    label->setText(text);
                    (new QHBoxLayout(&window))->addWidget(label, 0, Qt::AlignLeft);
                    const int measure = platform::NameWidth(font, text);
                    label->setFixedWidth(c.contents.left() + c.contents.right() + 2 * c.margin + measure - less);
                    window.show();
                    Settle();
                    EXPECT_EQ(label->IsCut(), less > 0)
                        << "measured " << measure << " px, " << metrics.horizontalAdvance(text) << " advance";
                    EXPECT_EQ(Hover(label), less > 0 ? text.toStdString() : "");
                    HideTips();
                }
    }
}

namespace {

// Moves the pointer to `to` (global), through the window the pointer lies
// on there as a window system routes it: a tip showing there takes it.
void MovePointer(QWidget* window, const QPoint& to)
{
    QWidget* onto = window;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("qtooltip_label") && top->isVisible() &&
            top->geometry().contains(to))
            onto = top;
    QWindow* handle = onto->windowHandle();
    QTest::mouseMove(handle, handle->mapFromGlobal(to));
}

} // namespace

// A hover comes whenever the pointer rests on a cut name, also one reached
// from under another name's tip: the pointer comes down from a cut name
// box onto the tip of its name, which lies over a cut name label, and
// rests there; the tip goes as the pointer leaves the box, and the label's
// tip comes.
TEST(NameHover, ACutNameReachedFromUnderATipShowsItsTipAsThePointerRests)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    EventComboBox* box = NewNameBox(false, {QString(499, QChar(0x5BC4)) + QLatin1Char('x')});
    auto* label = new platform::NameLabel;
    const QString labelled(60, QChar(0x4FDD));
    label->setText(labelled);
    column->addWidget(box, 0, Qt::AlignLeft);
    column->addSpacing(30); // the box's tip comes down over the label
    column->addWidget(label, 0, Qt::AlignLeft);
    column->addStretch();
    box->setFixedWidth(150);
    label->setFixedWidth(150);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Settle();
    ASSERT_TRUE(label->IsCut());
    // The pointer amid the screen: the wide tip has room on neither side of
    // it and lies over it.
    const QPoint inBox(20, box->height() / 2);
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    window.move(window.pos() + middle - box->mapToGlobal(inBox));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->mapToGlobal(inBox) == middle; }));

    const QPoint onBox = box->mapToGlobal(inBox);
    MovePointer(&window, onBox);
    MovePointer(&window, onBox + QPoint(0, 1));
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000)) << "the box's own tip";
    ASSERT_EQ(QToolTip::text(), box->currentText());
    const QPoint onLabel = label->mapToGlobal(QPoint(20, label->height() / 2));
    for (QPoint at = onBox; at.y() < onLabel.y(); at.ry() += 4) {
        MovePointer(&window, at);
        QTest::qWait(5);
    }
    QWidget* tip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("qtooltip_label") && top->isVisible())
            tip = top;
    ASSERT_TRUE(tip && tip->geometry().contains(onLabel)) << "the box's tip lies over the label";
    MovePointer(&window, onLabel);
    QTest::qWait(500);
    ASSERT_FALSE(QToolTip::isVisible() && QToolTip::text() == box->currentText()) << "the box's tip went";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::isVisible() && QToolTip::text() == labelled; }, 3000))
        << "resting on the label";
    HideTips();
}
