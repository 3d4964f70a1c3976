// Tab walks every page and every dialog in reading order, as the controls
// stand on the screen: each control once, then back to the first. Controls
// that keep Tab for themselves end the walk where they stand; Ctrl+Tab leads
// on from them, so that no control holds the keyboard.
#include "app/ccjtreectrl.h"
#include "common/messagerecorder.h"
#include "devices/ui/addresscelledit.h"
#include "devices/ui/addressgridctrl.h"
#include "editorwindows.h"
#include "model/cpanelelement.h"
#include "model/ctextelement.h"
#include "pages/cdynamictextpage.h"
#include "pages/cpropertydlg.h"
#include "pages/cvaluetextcelledit.h"
#include "pages/cvaluetextlistctrl.h"
#include "platform/ui/nametabbar.h"
#include "platform/ui/taborder.h"
#include "settings/ui/calarmcelledit.h"
#include "settings/ui/calarmlistctrl.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// A place Tab stops at: a control, or one of an exclusive group of radio
// buttons (Tab enters the group at its checked button only).
struct Stop {
    QList<QWidget*> widgets;
    QString Name() const { return widgets.front()->objectName(); }
    bool Holds(QWidget* w) const { return widgets.contains(w); }
    // The widget Tab gives the focus to.
    QWidget* Target() const
    {
        for (QWidget* w : widgets)
            if (w->focusPolicy() & Qt::TabFocus)
                return w;
        return widgets.front();
    }
};

// The radio buttons exclusive with `radio`, itself included.
QList<QWidget*> ExclusiveWith(QAbstractButton* radio)
{
    QList<QWidget*> set;
    if (QButtonGroup* group = radio->group()) {
        if (group->exclusive())
            for (QAbstractButton* b : group->buttons())
                set << b;
    } else if (radio->autoExclusive()) {
        for (QObject* o : radio->parentWidget()->children())
            if (auto* b = qobject_cast<QRadioButton*>(o); b && b->autoExclusive() && !b->group())
                set << b;
    }
    return set.isEmpty() ? QList<QWidget*>{radio} : set;
}

class GeometricOrder {
public:
    explicit GeometricOrder(QWidget* root) : m_root(root)
    {
        for (QWidget* w : root->findChildren<QWidget*>()) {
            if (w->window() != root->window() || !w->isVisible() || !w->isEnabled() || w->focusProxy())
                continue;
            // Radio buttons of a group trade Tab among themselves.
            if ((w->focusPolicy() & Qt::TabFocus) || qobject_cast<QRadioButton*>(w))
                m_controls << w;
        }
        // A control's own parts (a list's cell editor) are not stops, even
        // of a control that only a click focuses.
        m_controls.removeIf([this](QWidget* w) {
            for (QWidget* p = w->parentWidget(); p && p != m_root; p = p->parentWidget())
                if (p->focusPolicy() != Qt::NoFocus)
                    return true;
            return false;
        });
    }

    // The stops in reading order: where a level holds only groups (boxes or
    // other containers) they are read column by column, left to right, and
    // top to bottom in each column; where it holds controls, row by row, top
    // to bottom, and left to right in each row.
    QList<Stop> Stops()
    {
        QList<QWidget*> order;
        Read(m_root, order);
        QList<Stop> stops;
        QSet<QWidget*> placed;
        for (QWidget* w : order) {
            if (placed.contains(w))
                continue;
            Stop stop;
            stop.widgets =
                qobject_cast<QRadioButton*>(w) ? ExclusiveWith(static_cast<QRadioButton*>(w)) : QList<QWidget*>{w};
            stop.widgets.removeIf([&](QWidget* r) { return !m_controls.contains(r); });
            for (QWidget* r : stop.widgets)
                placed.insert(r);
            stops << stop;
        }
        return stops;
    }

private:
    struct Unit {
        QWidget* widget;
        QRect rect;
    };

    QRect RectOf(QWidget* w) const { return QRect(w->mapTo(m_root, QPoint(0, 0)), w->size()); }

    // The children of `container` that are controls or hold one.
    QList<Unit> UnitsOf(QWidget* container) const
    {
        QList<Unit> units;
        for (QObject* o : container->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || !w->isVisible())
                continue;
            const bool holds = m_controls.contains(w) || std::any_of(m_controls.begin(), m_controls.end(),
                                                                     [w](QWidget* c) { return w->isAncestorOf(c); });
            if (holds)
                units.push_back({w, RectOf(w)});
        }
        return units;
    }

    void Read(QWidget* container, QList<QWidget*>& order) const
    {
        QList<Unit> units = UnitsOf(container);
        const bool groupsOnly =
            std::none_of(units.begin(), units.end(), [this](const Unit& u) { return m_controls.contains(u.widget); });
        Cut(units, groupsOnly);
        for (const Unit& u : units) {
            if (m_controls.contains(u.widget))
                order << u.widget;
            else
                Read(u.widget, order);
        }
    }

    // Orders `units` by recursive cuts along the gaps between them: rows
    // before columns, or columns before rows.
    static void Cut(QList<Unit>& units, bool columnsFirst)
    {
        if (units.size() < 2)
            return;
        for (bool vertical : {columnsFirst, !columnsFirst}) {
            QList<QList<Unit>> bands = Bands(units, vertical);
            if (bands.size() > 1) {
                units.clear();
                for (QList<Unit>& band : bands) {
                    Cut(band, columnsFirst);
                    units << band;
                }
                return;
            }
        }
        std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
            return std::make_pair(a.rect.top(), a.rect.left()) < std::make_pair(b.rect.top(), b.rect.left());
        });
    }

    // The units split where no unit straddles a line across them: columns
    // left to right (vertical lines) or rows top to bottom.
    static QList<QList<Unit>> Bands(QList<Unit> units, bool vertical)
    {
        auto lo = [vertical](const Unit& u) { return vertical ? u.rect.left() : u.rect.top(); };
        auto hi = [vertical](const Unit& u) { return vertical ? u.rect.right() : u.rect.bottom(); };
        std::stable_sort(units.begin(), units.end(), [&](const Unit& a, const Unit& b) { return lo(a) < lo(b); });
        QList<QList<Unit>> bands;
        int end = 0;
        for (const Unit& u : units) {
            if (bands.isEmpty() || lo(u) > end) {
                bands.push_back({});
                end = hi(u);
            }
            bands.back() << u;
            end = std::max(end, hi(u));
        }
        return bands;
    }

    QWidget* m_root;
    QList<QWidget*> m_controls;
};

// What Tab reaches at a stop: its name, or "!" and the name and class of
// the widget that has the focus instead.
QString Reached(const Stop& stop)
{
    QWidget* focus = QApplication::focusWidget();
    if (stop.Holds(focus))
        return stop.Name();
    return QStringLiteral("!") + (focus ? focus->objectName() + QLatin1Char(':') + focus->metaObject()->className()
                                        : QStringLiteral("nothing"));
}

// The names Tab visits in `window` from its first stop, one line per walk:
// a walk goes on until it is back at the first stop, or until a control keeps
// the focus ("!left" when it does not); the walk after that starts at the
// next stop. The first stop reached out of order ends it all.
QString TabWalk(QWidget* window, const QSet<QString>& keepers)
{
    QApplication::processEvents();
    const QList<Stop> stops = GeometricOrder(window).Stops();
    if (stops.isEmpty())
        return {};
    QStringList lines, line;
    stops.front().Target()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < stops.size(); ++i) {
        line << Reached(stops[i]);
        if (line.back().startsWith('!'))
            return (lines << line.join(' ')).join('\n');
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus, Qt::Key_Tab);
        if (keepers.contains(stops[i].Name())) {
            if (QApplication::focusWidget() != focus)
                line << QStringLiteral("!left");
            lines << line.join(' ');
            line.clear();
            if (i + 1 < stops.size())
                stops[i + 1].Target()->setFocus(Qt::TabFocusReason);
        }
    }
    if (!keepers.contains(stops.back().Name()))
        lines << (line << Reached(stops.front())).join(' ');
    return lines.join('\n');
}

// The button Tab enters `stop`'s group of radio buttons at: the checked one,
// or the first in reading order when none is checked.
QWidget* GroupEntry(const Stop& stop)
{
    for (QWidget* w : stop.widgets)
        if (static_cast<QAbstractButton*>(w)->isChecked())
            return w;
    QWidget* first = stop.widgets.front();
    const auto at = [](QWidget* w) {
        const QPoint p = w->mapTo(w->window(), QPoint());
        return std::make_pair(p.y(), p.x());
    };
    for (QWidget* w : stop.widgets)
        if (at(w) < at(first))
            first = w;
    return first;
}

// Where Tab enters `stop`: a control, or its group's entry.
QWidget* Entry(const Stop& stop)
{
    return qobject_cast<QRadioButton*>(stop.widgets.front()) ? GroupEntry(stop) : stop.widgets.front();
}

// The walk that reading order gives.
QString ExpectedWalk(QWidget* window, const QSet<QString>& keepers)
{
    const QList<Stop> stops = GeometricOrder(window).Stops();
    if (stops.isEmpty())
        return {};
    QStringList lines, line;
    for (const Stop& stop : stops) {
        line << stop.Name();
        if (keepers.contains(stop.Name())) {
            lines << line.join(' ');
            line.clear();
        }
    }
    if (!keepers.contains(stops.back().Name()))
        lines << (line << stops.front().Name()).join(' ');
    return lines.join('\n');
}

// True while the focus is on `stop` or inside it (a list's cell editor).
bool HasFocusIn(const Stop& stop)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && std::any_of(stop.widgets.begin(), stop.widgets.end(),
                                [focus](QWidget* w) { return w == focus || w->isAncestorOf(focus); });
}

// Where Ctrl+Tab leads from a control that keeps Tab: to `neighbour`, or in
// a window of tabs with another tab to select, to the tabs, which a change of
// tab gives the focus; Tab leads on from there.
Stop CtrlTabStop(QWidget* window, const Stop& neighbour)
{
    for (platform::NameTabBar* bar : window->findChildren<platform::NameTabBar*>())
        if (bar->isVisible() && bar->count() > 1)
            return Stop{{bar}};
    return neighbour;
}

// How each stop of `window` is left for its neighbour in reading order,
// forwards or backwards: by Tab, or where the control keeps Tab (its name is
// listed) by Ctrl+Tab. A stop that neither key takes to its neighbour adds
// "!", its name, ">" and what has the focus instead.
QStringList LeaveEachStop(QWidget* window, bool backward)
{
    const QList<Stop> stops = GeometricOrder(window).Stops();
    const Qt::KeyboardModifiers shift = backward ? Qt::ShiftModifier : Qt::NoModifier;
    QStringList found;
    for (int i = 0; stops.size() > 1 && i < stops.size(); ++i) {
        const Stop& neighbour = stops[(i + (backward ? stops.size() - 1 : 1)) % stops.size()];
        stops[i].Target()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, shift);
        Stop next = neighbour;
        if (HasFocusIn(stops[i])) {
            found << stops[i].Name();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, shift | Qt::ControlModifier);
            next = CtrlTabStop(window, neighbour);
        }
        if (!HasFocusIn(next))
            found << QStringLiteral("!") + stops[i].Name() + QLatin1Char('>') + Reached(next);
    }
    return found;
}

// The stops of `window` among `names`, in reading order.
QStringList StopsAmong(QWidget* window, const QSet<QString>& names)
{
    QStringList among;
    for (const Stop& stop : GeometricOrder(window).Stops())
        if (names.contains(stop.Name()))
            among << stop.Name();
    return among;
}

// The stops before and after `control` in reading order.
std::pair<Stop, Stop> NeighboursOf(QWidget* window, const QWidget* control)
{
    const QList<Stop> stops = GeometricOrder(window).Stops();
    for (int i = 0; i < stops.size(); ++i)
        if (stops[i].widgets.contains(control))
            return {stops[(i + stops.size() - 1) % stops.size()], stops[(i + 1) % stops.size()]};
    return {Stop{{window}}, Stop{{window}}};
}

} // namespace

struct TabOrderTest : EditorFixture {
    CPropertyDlg* ShownPage() const { return editorwindows::ShownPage(view); }
    // The walk of `window` against reading order, under `title`.
    static void ExpectWalk(QWidget* window, const QString& title, const QSet<QString>& keepers = {})
    {
        const QString walk = TabWalk(window, keepers);
        EXPECT_EQ(walk.toStdString(), ExpectedWalk(window, keepers).toStdString()) << title.toStdString();
        // No stop holds the focus: only the keepers keep plain Tab, and
        // Ctrl+Tab leads on from them.
        const std::string kept = StopsAmong(window, keepers).join(' ').toStdString();
        EXPECT_EQ(LeaveEachStop(window, false).join(' ').toStdString(), kept) << title.toStdString();
        EXPECT_EQ(LeaveEachStop(window, true).join(' ').toStdString(), kept) << title.toStdString() << " backwards";
    }
    // A new project in the active main window, showing a dynamic text's page.
    void ShowDynamicTextPage()
    {
        NewProject();
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        ASSERT_NE(Place(res::ID_TOOL_DYNAMIC_TEXT, {2, 45}), nullptr);
    }
    // A new project of two screens in the active main window, showing the
    // first: Down in the screen tree would show the second.
    void ShowFirstOfTwoScreens()
    {
        NewProject();
        frame->show();
        QTimer::singleShot(0, [] {
            QWidget* dlg = QApplication::activeModalWidget();
            ASSERT_NE(dlg, nullptr);
            dlg->findChild<QLineEdit*>(QStringLiteral("1133"))->setText(QStringLiteral("2"));
            dlg->findChild<QPushButton*>(QStringLiteral("1"))->click();
        });
        Run(res::ID_NEW_SCREEN);
        ASSERT_EQ(doc->m_nCurrentScreen, 2);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        CCJTreeCtrl& tree = frame->GetWorkspaceTree();
        QTreeWidgetItem* first = tree.topLevelItem(0)->child(0);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(first).center());
        ASSERT_EQ(doc->m_nCurrentScreen, 1);
    }
    bool InProject(const CPanelElement* element) const
    {
        const ElementList& list = doc->GetElementList();
        return std::any_of(list.begin(), list.end(), [&](const ElementRef& r) { return r.element.get() == element; });
    }
    // Dialog `name` of `dialogs`, open and active.
    static std::unique_ptr<QDialog> Open(const editorwindows::Dialogs& dialogs, const std::string& name)
    {
        std::unique_ptr<QDialog> dlg;
        for (const auto& d : dialogs.Cases())
            if (d.name == name)
                dlg = d.open();
        if (dlg) {
            dlg->show();
            QApplication::processEvents();
            QApplication::setActiveWindow(dlg.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get())) << name;
        }
        return dlg;
    }
    // A page: its walk, and Shift+Tab from its first stop back round to its last.
    void ExpectPageWalk(const QString& title, const QSet<QString>& keepers = {})
    {
        CPropertyDlg* page = ShownPage();
        ExpectWalk(page, title, keepers);
        const QList<Stop> stops = GeometricOrder(page).Stops();
        ASSERT_FALSE(stops.isEmpty()) << title.toStdString();
        stops.front().Target()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(Reached(stops.back()).toStdString(), stops.back().Name().toStdString()) << title.toStdString();
    }
};

TEST_F(TabOrderTest, EveryPageInReadingOrder)
{
    NewProject();
    frame->show();
    frame->activateWindow();
    ExpectPageWalk(QStringLiteral("screen page"));
    editorwindows::PictureFile picture(files);
    ASSERT_TRUE(picture.Saved());
    for (const auto& p : editorwindows::kPlacements) {
        ASSERT_NE(Place(p.command, p.at), nullptr) << p.command;
        ExpectPageWalk(ShownPage()->objectName());
    }
    for (const char* function : editorwindows::kKeyFunctions) {
        auto* radio = ShownPage()->findChild<QAbstractButton*>(function);
        radio->click();
        ASSERT_TRUE(radio->isChecked()) << function;
        ExpectPageWalk(ShownPage()->objectName() + QLatin1Char('/') + function);
    }

    // The canvas keeps Tab while it has the focus.
    view->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view);
}

TEST_F(TabOrderTest, EveryDialogInReadingOrder)
{
    NewProject();
    frame->show();
    editorwindows::Dialogs dialogs(*this);
    // The address grid keeps Tab.
    const QMap<QString, QSet<QString>> keepers = {{"addresstable", {"1056"}}};
    // The address grid takes the focus, the alarm list opens its cell editor.
    const QMap<QString, QString> openingFocus = {{"addresstable", "1056"}, {"alarmlist", "1006"}};
    for (const auto& d : dialogs.Cases()) {
        std::unique_ptr<QDialog> dlg = d.open();
        dlg->show();
        dlg->activateWindow();
        QApplication::processEvents();
        // The dialog opens with the focus on its first control, or where its
        // initialisation puts it; on a group of radio buttons, on the one its
        // initialisation checked.
        const QList<Stop> stops = GeometricOrder(dlg.get()).Stops();
        if (!stops.isEmpty()) {
            QWidget* focus = QApplication::focusWidget();
            EXPECT_EQ(focus ? focus->objectName().toStdString() : "",
                      openingFocus.value(d.name, Entry(stops.front())->objectName()).toStdString())
                << d.name;
        }
        ExpectWalk(dlg.get(), d.name, keepers.value(d.name));
        for (const QString& function : QString::fromLatin1(d.functions).split(' ', Qt::SkipEmptyParts)) {
            auto* radio = dlg->findChild<QAbstractButton*>(function);
            radio->click();
            ASSERT_TRUE(radio->isChecked()) << d.name << function.toStdString();
            ExpectWalk(dlg.get(), QString::fromLatin1(d.name) + QLatin1Char('/') + function, keepers.value(d.name));
        }
    }
}

// Tab stays inside a shown page, but a page that hides with the focus inside
// gives it up: typing never goes on into a hidden edit.
TEST_F(TabOrderTest, AHiddenPageGivesUpTheFocus)
{
    NewProject();
    frame->show();
    frame->activateWindow();
    QApplication::processEvents();
    CPropertyDlg* page = ShownPage();
    auto* description = page->findChild<QWidget*>(QStringLiteral("1052"));
    description->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), description);
    page->hide();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->isVisible()) << focus->objectName().toStdString();
}

// Tab leaves the value/text list and the copy-to list as any list. While a
// value/text cell is edited its editor ignores Tab; Esc gives the focus back
// to the list, and Tab leads on from there.
TEST_F(TabOrderTest, TabLeavesTheValueTextAndCopyToLists)
{
    ASSERT_NO_FATAL_FAILURE(ShowDynamicTextPage());
    CValueTextListCtrl* list = view->m_pDynamicTextPage->List();
    // Tab and Shift+Tab from `from` reach the stops after and before `control`.
    const auto expectLeft = [](QWidget* window, QWidget* control, QWidget* from, const char* title) {
        const auto [before, after] = NeighboursOf(window, control);
        for (const auto& [shift, stop] : {std::pair{Qt::NoModifier, after}, std::pair{Qt::ShiftModifier, before}}) {
            from->setFocus(Qt::TabFocusReason);
            QTest::keyClick(from, Qt::Key_Tab, shift);
            EXPECT_EQ(Reached(stop).toStdString(), stop.Name().toStdString()) << title;
        }
    };
    expectLeft(ShownPage(), list, list, "value/text list");

    QPointer<CValueTextCellEdit> edit = list->EditCell(0, 2);
    ASSERT_TRUE(edit && edit->hasFocus());
    for (Qt::KeyboardModifier shift : {Qt::NoModifier, Qt::ShiftModifier}) {
        QTest::keyClick(edit, Qt::Key_Tab, shift);
        EXPECT_TRUE(edit->hasFocus());
    }
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), list);
    expectLeft(ShownPage(), list, list, "value/text list after Esc");
    // The edit has left the list a Tab stop.
    NeighboursOf(ShownPage(), list).first.Target()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), list);

    editorwindows::Dialogs dialogs(*this);
    const std::unique_ptr<QDialog> dlg = Open(dialogs, "copyregister");
    auto* copyTo = dlg->findChild<CAddressGridCtrl*>(QStringLiteral("1026"));
    ASSERT_NE(copyTo, nullptr);
    expectLeft(dlg.get(), copyTo, copyTo, "copy-to list");
}

// Where a control keeps Tab by its own rules (the canvas, the address grid
// and its cell editor, the value/text and alarm cell editors), plain Tab stays
// with it; Ctrl+Tab and Ctrl+Shift+Tab lead on to the next and the previous
// control in a dialog (in the address table, which changes its tab with them,
// to the tabs), to the next and the previous pane in the main window, and an
// open cell editor ends its edit on the way.
TEST_F(TabOrderTest, CtrlTabLeadsOnWhereTabIsKept)
{
    ASSERT_NO_FATAL_FAILURE(ShowDynamicTextPage());
    editorwindows::Dialogs dialogs(*this);
    const struct {
        const char* window;  // a dialog, or "" for the main window's page
        const char* control; // the control that keeps Tab; "" for the canvas
        bool cell;           // with a cell editor open over it
    } cases[] = {
        {"", "", false},
        {"", "1026", true},
        {"addresstable", "1056", false},
        {"addresstable", "1056", true},
        {"alarmlist", "1026", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + "/" + c.control + (c.cell ? " cell" : ""));
        const std::unique_ptr<QDialog> dlg = Open(dialogs, c.window);
        QWidget* window = dlg ? static_cast<QWidget*>(dlg.get()) : ShownPage();
        QWidget* control = *c.control ? window->findChild<QWidget*>(c.control) : view;
        ASSERT_NE(control, nullptr);
        // The main window's panes make a ring: the canvas leads on to its
        // page, and back to the screen tree; a page's control on to the tree,
        // and back to the canvas.
        const Stop tree{{&frame->GetWorkspaceTree()}};
        std::pair<Stop, Stop> neighbours = dlg ? NeighboursOf(window, control) : std::pair{Stop{{view}}, tree};
        if (control == view)
            neighbours = {tree, GeometricOrder(window).Stops().front()};
        for (bool backward : {false, true}) {
            const Qt::KeyboardModifiers shift = backward ? Qt::ShiftModifier : Qt::NoModifier;
            QPointer<QWidget> part = control;
            if (!c.cell)
                control->setFocus(Qt::TabFocusReason);
            else if (auto* list = qobject_cast<CValueTextListCtrl*>(control))
                part = list->EditCell(0, 2);
            else if (auto* grid = qobject_cast<CAddressGridCtrl*>(control))
                part = grid->EditCell(0, 1);
            else if (auto* alarms = qobject_cast<CAlarmListCtrl*>(control)) {
                QTest::mouseClick(alarms, Qt::LeftButton, {}, QPoint(200, 25));
                part = alarms->CellEdit();
            }
            ASSERT_TRUE(part && part->hasFocus()) << backward;
            QTest::keyClick(part, Qt::Key_Tab, shift);
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus == control || control->isAncestorOf(focus)) << backward;
            QTest::keyClick(focus, Qt::Key_Tab, shift | Qt::ControlModifier);
            const Stop next = CtrlTabStop(window, backward ? neighbours.first : neighbours.second);
            EXPECT_EQ(Reached(next).toStdString(), next.Name().toStdString()) << backward;
            if (c.cell) {
                EXPECT_TRUE(!part || !part->isVisible()) << "the cell editor has closed";
            }
        }
    }
}

// A value/text list the user went into by Tab keeps its keys: Up and Down
// move its current row, Left and Right its column, Delete changes nothing,
// Enter and F2 open the editor on the current cell as a press there does; on
// the dynamic text page and in the preset editor. After a press on the canvas
// the arrows and Delete act on the element again.
TEST_F(TabOrderTest, AValueTextListReachedByTabKeepsItsKeys)
{
    ASSERT_NO_FATAL_FAILURE(ShowDynamicTextPage());
    CPanelElement* element = doc->GetElementList().back().element.get();
    const QPoint onElement = QPoint(2, 45) + QPoint(4, 4);
    Click(onElement);
    ASSERT_TRUE(element->m_bSelected);
    const QPoint pos = element->GetPos();
    const auto inProject = [&] {
        const ElementList& list = doc->GetElementList();
        return std::any_of(list.begin(), list.end(), [&](const ElementRef& r) { return r.element.get() == element; });
    };
    const struct {
        const char* name;
        std::vector<Qt::Key> keys;
        int row, column;
        bool editor; // the cell editor is open at (row, column)
    } cases[] = {
        {"Down", {Qt::Key_Down}, 1, 1, false},
        {"Down Up", {Qt::Key_Down, Qt::Key_Up}, 0, 1, false},
        {"Right", {Qt::Key_Right}, 0, 2, false},
        {"Right Left", {Qt::Key_Right, Qt::Key_Left}, 0, 1, false},
        {"Delete", {Qt::Key_Delete}, 0, 1, false},
        {"Right Enter", {Qt::Key_Right, Qt::Key_Return}, 0, 2, true},
        {"Down Right F2", {Qt::Key_Down, Qt::Key_Right, Qt::Key_F2}, 1, 2, true},
    };
    // Each case from a fresh Tab into `list` of `window`.
    const auto expectKeys = [&](QWidget* window, CValueTextListCtrl* list, bool page) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            if (CValueTextCellEdit* open = list->OpenEditor())
                QTest::keyClick(open, Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            list->selectionModel()->clearCurrentIndex(); // as a refill leaves it
            NeighboursOf(window, list).first.Target()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), list);
            for (Qt::Key key : c.keys)
                QTest::keyClick(QApplication::focusWidget(), key);
            CValueTextCellEdit* edit = list->OpenEditor();
            ASSERT_EQ(edit != nullptr, c.editor);
            if (edit) {
                EXPECT_TRUE(edit->hasFocus());
                EXPECT_EQ(std::pair(edit->Row(), edit->Column()), std::pair(c.row, c.column));
            } else {
                EXPECT_EQ(QApplication::focusWidget(), list);
                EXPECT_EQ(std::pair(list->currentRow(), list->currentColumn()), std::pair(c.row, c.column));
            }
            if (page) {
                ASSERT_TRUE(inProject());
                EXPECT_EQ(element->GetPos(), pos);
            }
        }
    };
    expectKeys(ShownPage(), view->m_pDynamicTextPage->List(), true);
    ASSERT_FALSE(HasFatalFailure());

    // A press on the element gives the keyboard back to the canvas, each time.
    for (int press = 1; press <= 2; ++press) {
        Click(onElement);
        ASSERT_TRUE(element->m_bSelected);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(element->GetPos(), pos + QPoint(0, press));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_FALSE(inProject());

    editorwindows::Dialogs dialogs(*this);
    const std::unique_ptr<QDialog> dlg = Open(dialogs, "presetdyntext");
    auto* presetList = dlg->findChild<CValueTextListCtrl*>();
    ASSERT_NE(presetList, nullptr);
    expectKeys(dlg.get(), presetList, false);
}

// While the value/text list holds the keyboard for the canvas, after a press
// on a lamp, on no element or on the dynamic text, Enter, F2 and typing open
// no editor and change no entry of the dynamic text, shown or hidden; the
// arrows and Delete act on the element pressed.
TEST_F(TabOrderTest, TheListHoldingTheCanvasKeysOpensNoEditor)
{
    ASSERT_NO_FATAL_FAILURE(ShowDynamicTextPage());
    auto* text = static_cast<CTextElement*>(doc->GetElementList().back().element.get());
    CValueTextListCtrl* list = view->m_pDynamicTextPage->List();
    // Row 0's text "5", typed into its cell.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 2)).center());
    ASSERT_NE(list->OpenEditor(), nullptr);
    list->OpenEditor()->selectAll();
    QTest::keyClicks(list->OpenEditor(), QStringLiteral("5"));
    QTest::keyClick(list->OpenEditor(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(text->GetEntryText(0), "5");
    const auto entries = [text] {
        QByteArrayList all;
        for (int i = 0; i < text->GetEntryCount(); ++i)
            all << text->GetEntryValue(i) + '=' + text->GetEntryText(i);
        return all.join(' ').toStdString();
    };
    const std::string kept = entries();
    CPanelElement* lamp = Place(res::ID_TOOL_LAMP, {208, 6});
    ASSERT_NE(lamp, nullptr);
    const struct {
        const char* name;
        QPoint at;
        CPanelElement* element; // the element pressed, if any
    } presses[] = {
        {"lamp", {212, 16}, lamp},
        {"no element", {150, 150}, nullptr},
        {"dynamic text", {6, 60}, text},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        const QPoint pos = p.element ? p.element->GetPos() : QPoint();
        for (int press = 1; press <= 2; ++press) {
            doc->m_bDirty = 0;
            Click(p.at);
            ASSERT_EQ(QApplication::focusWidget(), list);
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_F2, Qt::Key_Enter})
                QTest::keyClick(QApplication::focusWidget(), key);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("99"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(list->OpenEditor(), nullptr);
            EXPECT_EQ(entries(), kept);
            EXPECT_EQ(doc->m_bDirty, 0);
            if (CValueTextCellEdit* open = list->OpenEditor())
                QTest::keyClick(open, Qt::Key_Escape);
            ASSERT_EQ(QApplication::focusWidget(), list);
            QTest::keyClick(list, Qt::Key_Down);
            if (p.element) {
                EXPECT_EQ(p.element->GetPos(), pos + QPoint(0, press));
            }
        }
        const size_t count = doc->GetElementList().size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        EXPECT_EQ(doc->GetElementList().size(), count - (p.element ? 1 : 0));
        if (p.element) {
            EXPECT_FALSE(InProject(p.element));
        }
    }
}

// Every press on the canvas hands the keyboard to the canvas, wherever it
// was: from the value/text list reached by Tab, a press on another element
// and Down move that element by one pixel, and the screen shown stays.
TEST_F(TabOrderTest, APressAfterTheValueTextListGivesTheCanvasItsKeys)
{
    ASSERT_NO_FATAL_FAILURE(ShowFirstOfTwoScreens());
    ASSERT_NE(Place(res::ID_TOOL_DYNAMIC_TEXT, {2, 45}), nullptr);
    CValueTextListCtrl* list = view->m_pDynamicTextPage->List();
    // Kinds whose pages stand before and after the dynamic text's.
    const struct {
        const char* name;
        int tool;
        QPoint at;
    } others[] = {
        {"lamp", res::ID_TOOL_LAMP, {208, 6}},
        {"static text", res::ID_TOOL_STATIC_TEXT, {3, 3}},
        {"function key", res::ID_TOOL_FUNCTION_KEY, {208, 67}},
        {"register", res::ID_TOOL_REGISTER, {2, 95}},
    };
    for (const auto& o : others) {
        SCOPED_TRACE(o.name);
        CPanelElement* element = Place(o.tool, o.at);
        ASSERT_NE(element, nullptr);
        const QPoint pos = element->GetPos();
        for (int press = 1; press <= 2; ++press) {
            Click({6, 60});
            ASSERT_EQ(ShownPage(), view->m_pDynamicTextPage);
            NeighboursOf(ShownPage(), list).first.Target()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), list);
            Click(o.at + QPoint(4, 8));
            ASSERT_TRUE(element->m_bSelected);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            EXPECT_EQ(element->GetPos(), pos + QPoint(0, press)) << press;
            EXPECT_EQ(doc->m_nCurrentScreen, 1) << press;
        }
    }
}

// A press on any part of the shown value/text list (a cell, its header, its
// scroll bar) ends the canvas's hand-over, as Tab into it does: Down and
// Delete then leave the element where it is, in the project.
TEST_F(TabOrderTest, APressOnTheValueTextListEndsTheHandOver)
{
    ASSERT_NO_FATAL_FAILURE(ShowDynamicTextPage());
    CPanelElement* element = doc->GetElementList().back().element.get();
    CValueTextListCtrl* list = view->m_pDynamicTextPage->List();
    QWidget* header = list->horizontalHeader()->viewport();
    const struct {
        const char* name;
        QWidget* part;
        QPoint at; // null: the centre
    } cases[] = {
        {"cell", list->viewport(), list->visualRect(list->model()->index(5, 1)).center()},
        {"header", header, header->rect().center()},
        {"scroll bar", list->verticalScrollBar(), QPoint()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int press = 1; press <= 2; ++press) {
            Click({6, 60});
            ASSERT_TRUE(element->m_bSelected);
            ASSERT_EQ(QApplication::focusWidget(), list);
            const QPoint pos = element->GetPos();
            ASSERT_TRUE(c.part->isVisible());
            QTest::mouseClick(c.part, Qt::LeftButton, {}, c.at);
            for (Qt::Key key : {Qt::Key_Down, Qt::Key_Delete})
                QTest::keyClick(QApplication::focusWidget(), key);
            ASSERT_TRUE(InProject(element)) << press;
            EXPECT_EQ(element->GetPos(), pos) << press;
        }
    }
}

// A press on the canvas leaves the keys with it through whatever takes the
// focus from the main window's controls and gives it back: a message box,
// another window made active and left, the menu bar, a menu. The arrows and
// Delete act on the element pressed then; a control the user went into by
// Tab keeps the focus, and a press from the menu bar elsewhere takes it.
TEST_F(TabOrderTest, TheCanvasKeepsItsKeysThroughOtherWindowsAndMenus)
{
    NewProject();
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    const struct {
        const char* name;
        std::function<void()> interrupt;
    } ways[] = {
        {"message box",
         [this] {
             QMessageBox box(QMessageBox::Information, QStringLiteral("VX4600"), QStringLiteral("OK?"), QMessageBox::Ok,
                             frame);
             QTimer::singleShot(0, &box, [&box] {
                 EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
                 box.accept();
             });
             box.exec();
             // The window manager gives the activation back.
             frame->activateWindow();
             EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == frame; }));
         }},
        // The message seam's stand-in for a box: a window of its own made
        // active, then the main window again.
        {"another window",
         [] {
             MessageRecorder::Instance().takesFocus = true;
             platform::ShowMessage(QStringLiteral("OK?"));
             MessageRecorder::Instance().takesFocus = false;
         }},
        {"menu bar by Alt",
         [] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         }},
        {"menu",
         [this] {
             QMenu menu(frame);
             menu.addAction(QStringLiteral("OK"));
             menu.popup(frame->mapToGlobal(QPoint(20, 20)));
             EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
             menu.close();
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        CPanelElement* lamp = Place(res::ID_TOOL_LAMP, {208, 6});
        ASSERT_NE(lamp, nullptr);
        const QPoint pos = lamp->GetPos();
        Click({212, 16});
        ASSERT_TRUE(lamp->m_bSelected);
        w.interrupt();
        ASSERT_TRUE(frame->isActiveWindow());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(lamp->GetPos(), pos + QPoint(0, 1));
        w.interrupt();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        EXPECT_FALSE(InProject(lamp));

        // Tab into the page ends the hand-over: the control keeps the focus.
        lamp = Place(res::ID_TOOL_LAMP, {208, 6});
        Click({212, 16});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* control = QApplication::focusWidget();
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(ShownPage()->isAncestorOf(control));
        w.interrupt();
        EXPECT_EQ(QApplication::focusWidget(), control);
        Click({212, 16});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        ASSERT_FALSE(InProject(lamp));
    }
    // A press elsewhere from the menu bar ends the hand-over: the screen
    // tree pressed keeps the focus as its screen shows.
    ASSERT_NE(Place(res::ID_TOOL_LAMP, {208, 6}), nullptr);
    Click({212, 16});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
    ASSERT_TRUE(frame->menuBar()->hasFocus());
    CCJTreeCtrl& tree = frame->GetWorkspaceTree();
    QTreeWidgetItem* first = tree.topLevelItem(0)->child(0);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(first).center());
    EXPECT_TRUE(tree.hasFocus());
}

// A box over a cell editor holding typed text gives the keyboard back to the
// editor's list (or the editor), the text kept in its cell: over the dynamic
// text's value/text list, File New's save question answered by Esc in a
// project of two screens, where Down in the screen tree would show the
// second; over the alarm list's grid, a message. Twice each.
TEST_F(TabOrderTest, ABoxOverACellEditorGivesTheKeysBackToItsList)
{
    MessageRecorder& messages = MessageRecorder::Instance();
    // Types `typed` into the editor `open` gives, then `box` stands.
    const auto typeThenBox = [](QWidget* list, const std::function<QLineEdit*()>& open, const QString& typed,
                                const std::function<void()>& box) {
        QLineEdit* edit = open();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        box();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus == list || list->isAncestorOf(focus)) << focus->objectName().toStdString();
    };

    ASSERT_NO_FATAL_FAILURE(ShowFirstOfTwoScreens());
    auto* text = static_cast<CTextElement*>(Place(res::ID_TOOL_DYNAMIC_TEXT, {2, 45}));
    ASSERT_NE(text, nullptr);
    CValueTextListCtrl* list = view->m_pDynamicTextPage->List();
    const auto openRow1Text = [list]() -> QLineEdit* {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 2)).center());
        return list->OpenEditor();
    };
    const auto newProjectCancelled = [&] {
        messages.takesFocus = true;
        messages.Answer(platform::IDCANCEL);
        Run(res::ID_FILE_NEW);
        messages.takesFocus = false;
    };
    const qsizetype asked = messages.texts.size();
    for (const char* typed : {"t1", "t2"}) {
        SCOPED_TRACE(typed);
        ASSERT_NO_FATAL_FAILURE(typeThenBox(list, openRow1Text, typed, newProjectCancelled));
        EXPECT_EQ(text->GetEntryText(1), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(doc->m_nCurrentScreen, 1);
    }
    EXPECT_EQ(messages.texts.size(), asked + 2) << "the save question, each time";

    editorwindows::Dialogs dialogs(*this);
    const std::unique_ptr<QDialog> dlg = Open(dialogs, "alarmlist");
    auto* grid = dlg->findChild<CAlarmListCtrl*>();
    ASSERT_NE(grid, nullptr);
    const auto openRow0 = [grid]() -> QLineEdit* {
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(200, 25));
        return grid->CellEdit();
    };
    const auto message = [&] {
        messages.takesFocus = true;
        platform::ShowMessage(QStringLiteral("OK?"));
        messages.takesFocus = false;
    };
    for (const char* typed : {"a1", "a2"}) {
        SCOPED_TRACE(typed);
        ASSERT_NO_FATAL_FAILURE(typeThenBox(grid, openRow0, typed, message));
        ASSERT_FALSE(grid->State().Rows().empty());
        EXPECT_EQ(grid->State().Rows()[0].text, typed);
    }
}

// Ctrl+Tab leads round the main window's panes from any control in them,
// the list a press on the canvas gave the keyboard to included: the screen
// tree, the canvas, the shown page, and back; Ctrl+Shift+Tab the other way.
TEST_F(TabOrderTest, CtrlTabLeadsRoundThePanes)
{
    NewProject();
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    const QStringList ring = {"tree", "canvas", "page"};
    const auto paneOfFocus = [&] {
        QWidget* focus = QApplication::focusWidget();
        QWidget* tree = &frame->GetWorkspaceTree();
        if (focus && (focus == tree || tree->isAncestorOf(focus)))
            return QStringLiteral("tree");
        if (focus && focus == view)
            return QStringLiteral("canvas");
        if (focus && ShownPage() && ShownPage()->isAncestorOf(focus))
            return QStringLiteral("page");
        return QStringLiteral("!") + (focus ? focus->objectName() : QStringLiteral("nothing"));
    };
    // Three presses each way from `pane`, where `start` gives the focus.
    const auto expectRound = [&](const QString& title, const QString& pane, const std::function<void()>& start) {
        for (bool backward : {false, true}) {
            start();
            QStringList visited, expected;
            const int at = int(ring.indexOf(pane));
            for (int i = 1; i <= 3; ++i) {
                ASSERT_NE(QApplication::focusWidget(), nullptr) << title.toStdString();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                                Qt::ControlModifier | (backward ? Qt::ShiftModifier : Qt::NoModifier));
                visited << paneOfFocus();
                expected << ring[(at + (backward ? 3 - i : i)) % 3];
            }
            EXPECT_EQ(visited.join(' ').toStdString(), expected.join(' ').toStdString())
                << title.toStdString() << (backward ? " backwards" : "");
        }
    };
    expectRound("tree", "tree", [&] { frame->GetWorkspaceTree().setFocus(Qt::OtherFocusReason); });
    expectRound("canvas", "canvas", [&] { view->setFocus(Qt::OtherFocusReason); });
    // A press on no element: the keyboard in the hidden dynamic text page.
    expectRound("canvas after a press", "canvas", [&] { Click({150, 150}); });
    // A control of each page, its last and a middle one, reached by Tab.
    const auto expectPage = [&](const QString& title) {
        const QList<Stop> stops = GeometricOrder(ShownPage()).Stops();
        ASSERT_FALSE(stops.isEmpty()) << title.toStdString();
        for (int at : {int(stops.size()) - 1, int(stops.size()) / 2})
            expectRound(title + QLatin1Char('/') + stops[at].Name(), "page", [&stops, at] {
                stops[(at + stops.size() - 1) % stops.size()].Target()->setFocus(Qt::TabFocusReason);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                ASSERT_TRUE(HasFocusIn(stops[at]));
            });
    };
    expectPage(QStringLiteral("screen page"));
    editorwindows::PictureFile picture(files);
    ASSERT_TRUE(picture.Saved());
    for (const auto& p : editorwindows::kPlacements) {
        ASSERT_NE(Place(p.command, p.at), nullptr) << p.command;
        CPropertyDlg* page = ShownPage();
        expectPage(page->objectName());
        // A press on the element keeps its page; on a dynamic text the
        // keyboard is in the page's own list then.
        expectRound(page->objectName() + QStringLiteral("/canvas after a press"), "canvas", [&] {
            Click(p.at + QPoint(2, 2));
            ASSERT_EQ(ShownPage(), page);
        });
    }
}

// After a press on an element of each kind, or on no element, Tab leads into
// the shown page at its first control and Shift+Tab at its last.
TEST_F(TabOrderTest, TabAfterAPressOnTheCanvasEntersTheShownPage)
{
    NewProject();
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    editorwindows::PictureFile picture(files);
    ASSERT_TRUE(picture.Saved());
    QList<QPoint> presses = {{150, 150}};
    for (const auto& p : editorwindows::kPlacements) {
        ASSERT_NE(Place(p.command, p.at), nullptr) << p.command;
        presses << p.at + QPoint(2, 2);
    }
    for (const QPoint& at : presses)
        for (bool backward : {false, true})
            for (int press = 1; press <= 2; ++press) {
                Click(at);
                CPropertyDlg* page = ShownPage();
                ASSERT_NE(page, nullptr);
                SCOPED_TRACE(page->objectName().toStdString() + (backward ? " Shift+Tab " : " Tab ") +
                             std::to_string(press));
                ASSERT_TRUE(view->CanvasHasKeyboard());
                const QList<Stop> stops = GeometricOrder(page).Stops();
                ASSERT_FALSE(stops.isEmpty());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                                backward ? Qt::ShiftModifier : Qt::NoModifier);
                const Stop& entry = backward ? stops.back() : stops.front();
                EXPECT_EQ(Reached(entry).toStdString(), entry.Name().toStdString());
                EXPECT_FALSE(view->CanvasHasKeyboard());
            }
}

// The alarm grid is a Tab stop of the alarm list, and from it Enter, Up and
// Down bring the cell editor to the rows, whose texts it shows.
TEST_F(TabOrderTest, TheAlarmListWalkReachesItsGrid)
{
    NewProject();
    frame->show();
    editorwindows::Dialogs dialogs(*this);
    const std::unique_ptr<QDialog> dlg = Open(dialogs, "alarmlist");
    auto* grid = dlg->findChild<CAlarmListCtrl*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(StopsAmong(dlg.get(), {grid->objectName()}).join(' ').toStdString(), "1026");

    // A new list's segment holds only its blank row, where Up and Down move
    // nothing: Enter on the grid opens the editor there.
    ASSERT_NE(grid->CellEdit(), nullptr);
    QTest::keyClick(grid->CellEdit(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    ASSERT_EQ(grid->CellEdit(), nullptr);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up})
        QTest::keyClick(grid, key);
    EXPECT_EQ(grid->CellEdit(), nullptr);
    QTest::keyClick(grid, Qt::Key_Return);

    // The editor waits on row 0; the alarm typed there stays as the focus
    // moves on.
    ASSERT_NE(grid->CellEdit(), nullptr);
    ASSERT_EQ(grid->CellEdit()->Row(), 0);
    ASSERT_TRUE(grid->CellEdit()->hasFocus());
    QTest::keyClicks(grid->CellEdit(), "A");
    QTest::keyClick(grid->CellEdit(), Qt::Key_Tab, Qt::ControlModifier);
    const auto [before, after] = NeighboursOf(dlg.get(), grid);
    EXPECT_EQ(Reached(after).toStdString(), after.Name().toStdString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    before.Target()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grid);

    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_NE(grid->CellEdit(), nullptr);
    EXPECT_TRUE(grid->CellEdit()->hasFocus());
    EXPECT_EQ(grid->CellEdit()->Row(), 1);
    QTest::keyClick(grid->CellEdit(), Qt::Key_Up);
    ASSERT_NE(grid->CellEdit(), nullptr);
    EXPECT_EQ(grid->CellEdit()->Row(), 0);
    EXPECT_EQ(grid->CellEdit()->text(), "A");
}

namespace {

// Tab (or Shift+Tab) once round `scope` from its first stop. One line for each
// radio button the focus lands on that is not where Tab enters its group, and
// for each group Tab never enters. Where a control keeps Tab, Ctrl+Tab leads
// on; a control that neither leaves is reported.
QStringList WrongRadioStops(QWidget* scope, bool forward, const QString& title)
{
    QApplication::processEvents();
    const QList<Stop> stops = GeometricOrder(scope).Stops();
    QList<const Stop*> groups;
    for (const Stop& stop : stops)
        if (qobject_cast<QRadioButton*>(stop.widgets.front()))
            groups << &stop;
    const auto start = std::find_if(stops.begin(), stops.end(),
                                    [](const Stop& s) { return !qobject_cast<QRadioButton*>(s.widgets.front()); });
    if (groups.isEmpty() || start == stops.end())
        return {};
    QWidget* const first = start->widgets.front();
    first->setFocus(Qt::TabFocusReason);
    const QString direction = forward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab");
    QStringList wrong;
    QSet<const Stop*> entered;
    for (int i = 0; i < 3 * stops.size(); ++i) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget* focus = QApplication::focusWidget();
        const auto stays = [&] { return focus == from || (focus && from && from->isAncestorOf(focus)); };
        if (stays()) {
            QTest::keyClick(from, Qt::Key_Tab, (forward ? Qt::NoModifier : Qt::ShiftModifier) | Qt::ControlModifier);
            focus = QApplication::focusWidget();
            if (stays()) {
                wrong << QStringLiteral("%1 %2: stuck on %3").arg(title, direction, from->objectName());
                break;
            }
        }
        if (!focus || focus == first)
            break;
        for (const Stop* group : groups) {
            if (!group->Holds(focus))
                continue;
            entered.insert(group);
            if (focus != GroupEntry(*group))
                wrong << QStringLiteral("%1 %2: on %3, not %4")
                             .arg(title, direction, focus->objectName(), GroupEntry(*group)->objectName());
        }
    }
    for (const Stop* group : groups)
        if (!entered.contains(group))
            wrong << QStringLiteral("%1 %2: never enters %3").arg(title, direction, group->Name());
    return wrong;
}

// The walks both ways round `scope`.
QStringList WrongRadioStopsBothWays(QWidget* scope, const QString& title)
{
    return WrongRadioStops(scope, true, title) + WrongRadioStops(scope, false, title);
}

// The shown radio buttons of `window` outside `except`.
QList<QAbstractButton*> ShownRadios(QWidget* window, const QList<QWidget*>& except = {})
{
    QList<QAbstractButton*> radios;
    for (QRadioButton* r : window->findChildren<QRadioButton*>())
        if (r->isVisible() && r->isEnabled() && !except.contains(r))
            radios << r;
    return radios;
}

// The walks of `scope` as it opens, then with each shown radio button of
// `window` clicked in turn. The buttons named in `layouts` show other rows:
// each makes a round of its own.
QStringList WrongRadioStopsWithEachChecked(QWidget* window, QWidget* scope, const QString& title,
                                           const QStringList& layouts = {})
{
    QList<QWidget*> except;
    for (const QString& name : layouts)
        except << window->findChild<QWidget*>(name);
    QStringList wrong = WrongRadioStopsBothWays(scope, title);
    for (QWidget* layout : except.isEmpty() ? QList<QWidget*>{nullptr} : except) {
        QString at = title;
        if (layout) {
            static_cast<QAbstractButton*>(layout)->click();
            at += QLatin1Char('/') + layout->objectName();
            wrong << WrongRadioStopsBothWays(scope, at);
        }
        for (QAbstractButton* radio : ShownRadios(window, except)) {
            radio->click();
            wrong << WrongRadioStopsBothWays(scope, at + QLatin1Char('/') + radio->objectName());
        }
    }
    return wrong;
}

} // namespace

// Tab and Shift+Tab enter a group of radio buttons on its checked button (its
// first when none is checked), whichever the user or the program checked,
// on every page and in every dialog.
TEST_F(TabOrderTest, TabEntersARadioGroupOnItsCheckedButton)
{
    NewProject();
    frame->show();
    frame->activateWindow();
    QStringList wrong = WrongRadioStopsWithEachChecked(ShownPage(), ShownPage(), QStringLiteral("screen page"));
    editorwindows::PictureFile picture(files);
    ASSERT_TRUE(picture.Saved());
    // The key page's functions show other rows.
    const QStringList keyLayouts = QStringLiteral("1025 1026 1027 1044 1045").split(' ');
    for (const auto& p : editorwindows::kPlacements) {
        ASSERT_NE(Place(p.command, p.at), nullptr) << p.command;
        CPropertyDlg* page = ShownPage();
        const QString name = page->objectName();
        QSet<QWidget*> checkedFirst;
        for (QAbstractButton* radio : ShownRadios(page))
            if (radio->isChecked())
                checkedFirst.insert(radio);
        wrong << WrongRadioStopsWithEachChecked(page, page, name,
                                                p.command == res::ID_TOOL_FUNCTION_KEY ? keyLayouts : QStringList());
        // Another button of each group checked and entered, then a new
        // element shown: the page checks its buttons itself.
        QSet<QWidget*> changed;
        for (QAbstractButton* radio : ShownRadios(page)) {
            const QList<QWidget*> group = ExclusiveWith(radio);
            if (checkedFirst.contains(radio) || !radio->isVisible() ||
                std::any_of(group.begin(), group.end(), [&](QWidget* w) { return changed.contains(w); }))
                continue;
            radio->click();
            changed.insert(radio);
        }
        wrong << WrongRadioStopsBothWays(page, name + QStringLiteral("/other buttons"));
        ASSERT_NE(Place(p.command, p.at + QPoint(0, 150)), nullptr) << p.command;
        ASSERT_EQ(ShownPage(), page) << p.command;
        wrong << WrongRadioStopsBothWays(page, name + QStringLiteral("/next element"));
    }

    // A screen saver, so that its two modes (under two parents) take the focus.
    doc->m_nSaverTime = 2;
    editorwindows::Dialogs dialogs(*this);
    for (const auto& d : dialogs.Cases()) {
        std::unique_ptr<QDialog> dlg = d.open();
        dlg->show();
        dlg->activateWindow();
        wrong << WrongRadioStopsWithEachChecked(dlg.get(), dlg.get(), QString::fromLatin1(d.name),
                                                QString::fromLatin1(d.functions).split(' ', Qt::SkipEmptyParts));
    }
    EXPECT_EQ(wrong.join('\n').toStdString(), "");
}

namespace {

// Edits around a group of three radio buttons under one parent ("a", "b",
// "c") and a button group of two under two parents ("x", "y"); without the
// edit "before", the first group leads the window.
struct RadioWindow {
    explicit RadioWindow(bool editFirst = true)
    {
        auto* layout = new QVBoxLayout(&window);
        const auto add = [&](QWidget* w, const char* name, QLayout* to) {
            w->setObjectName(QString::fromLatin1(name));
            to->addWidget(w);
            return w;
        };
        if (editFirst)
            add(new QLineEdit, "before", layout);
        auto* box = static_cast<QGroupBox*>(add(new QGroupBox, "box", layout));
        auto* inBox = new QVBoxLayout(box);
        for (const char* name : {"a", "b", "c"})
            add(new QRadioButton(QString::fromLatin1(name)), name, inBox);
        add(new QLineEdit, "middle", layout);
        for (const char* name : {"x", "y"}) {
            QWidget* parent = add(new QWidget, "", layout);
            group.addButton(static_cast<QRadioButton*>(
                add(new QRadioButton(QString::fromLatin1(name)), name, new QVBoxLayout(parent))));
        }
        add(new QLineEdit, "after", layout);
    }
    QAbstractButton* Radio(const char* name) const { return window.findChild<QAbstractButton*>(name); }
    // Shows the window, active: the name of the widget that has the focus.
    QString Shown()
    {
        window.show();
        QApplication::setActiveWindow(&window); // offscreen, a window shown again is not activated anew
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("nothing");
    }
    // The name of the widget that has the focus after `key` from `from`.
    QString After(const char* from, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        if (from)
            window.findChild<QWidget*>(from)->setFocus(Qt::OtherFocusReason);
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClick(focus, key, modifiers);
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("nothing");
    }

    QWidget window;
    QButtonGroup group;
};

} // namespace

// The checked button takes Tab whichever button had the focus last, and the
// first button when none is checked; the arrow keys move and check within
// the group.
TEST(RadioGroupTab, EntersOnTheCheckedButton)
{
    struct Case {
        const char* name;
        std::function<QStringList(RadioWindow&)> steps;
        const char* expected;
    };
    const Case cases[] = {
        {"none checked",
         [](RadioWindow& w) {
             return QStringList{w.After("before", Qt::Key_Tab), w.After("middle", Qt::Key_Tab, Qt::ShiftModifier)};
         },
         "a a"},
        {"none checked, the focus arrowed on",
         [](RadioWindow& w) {
             return QStringList{w.After("a", Qt::Key_Down), w.After(nullptr, Qt::Key_Tab),
                                w.After(nullptr, Qt::Key_Tab, Qt::ShiftModifier)};
         },
         "b middle a"},
        {"checked by the program before and after the focus left",
         [](RadioWindow& w) {
             w.Radio("c")->setChecked(true);
             w.Radio("y")->setChecked(true);
             QStringList at = {w.After("before", Qt::Key_Tab), w.After("after", Qt::Key_Tab, Qt::ShiftModifier)};
             w.Radio("b")->setChecked(true);
             w.Radio("x")->setChecked(true);
             return at << w.After("before", Qt::Key_Tab) << w.After("after", Qt::Key_Tab, Qt::ShiftModifier);
         },
         "c y b x"},
        {"checked by a click on another",
         [](RadioWindow& w) {
             w.Radio("a")->setChecked(true);
             QStringList at = {w.After("before", Qt::Key_Tab)};
             w.Radio("c")->click();
             return at << w.After("middle", Qt::Key_Tab, Qt::ShiftModifier);
         },
         "a c"},
        {"checked by the arrow keys",
         [](RadioWindow& w) {
             w.Radio("a")->setChecked(true);
             w.Radio("x")->setChecked(true);
             return QStringList{w.After("a", Qt::Key_Down), w.After("middle", Qt::Key_Tab, Qt::ShiftModifier),
                                w.After("x", Qt::Key_Down), w.After("after", Qt::Key_Tab, Qt::ShiftModifier),
                                w.After("y", Qt::Key_Up),   w.After("middle", Qt::Key_Tab)};
         },
         "b b y y x x"},
        // A checked button that cannot take the focus leaves Tab to the
        // first that can, both ways, until it can again.
        {"checked button disabled",
         [](RadioWindow& w) {
             w.Radio("b")->setChecked(true);
             w.Radio("b")->setEnabled(false);
             w.Radio("y")->setChecked(true);
             w.Radio("y")->setEnabled(false);
             QStringList at = {w.After("before", Qt::Key_Tab), w.After("middle", Qt::Key_Tab, Qt::ShiftModifier),
                               w.After("middle", Qt::Key_Tab), w.After("after", Qt::Key_Tab, Qt::ShiftModifier)};
             w.Radio("b")->setEnabled(true);
             return at << w.After("before", Qt::Key_Tab);
         },
         "a a x x b"},
        {"checked button hidden, itself or its parent",
         [](RadioWindow& w) {
             w.Radio("a")->setChecked(true);
             w.Radio("a")->hide();
             w.Radio("y")->setChecked(true);
             w.Radio("y")->parentWidget()->hide();
             QStringList at = {w.After("before", Qt::Key_Tab), w.After("middle", Qt::Key_Tab, Qt::ShiftModifier),
                               w.After("middle", Qt::Key_Tab), w.After("after", Qt::Key_Tab, Qt::ShiftModifier)};
             w.Radio("y")->parentWidget()->show();
             return at << w.After("middle", Qt::Key_Tab);
         },
         "b b x x y"},
        {"none checked, the first disabled",
         [](RadioWindow& w) {
             w.Radio("a")->setEnabled(false);
             return QStringList{w.After("before", Qt::Key_Tab), w.After("middle", Qt::Key_Tab, Qt::ShiftModifier)};
         },
         "b b"},
    };
    for (const Case& c : cases) {
        RadioWindow w;
        platform::SetReadingTabOrder(&w.window);
        ASSERT_EQ(w.Shown().toStdString(), "before");
        EXPECT_EQ(c.steps(w).join(' ').toStdString(), c.expected) << c.name;
    }
}

// A window led by a group of radio buttons opens on the button Tab enters
// the group on, as the group stands when the window shows; each showing
// opens anew, unless a control was given the focus before it.
TEST(RadioGroupTab, AWindowOpensOnTheCheckedButton)
{
    struct Case {
        const char* name;
        std::function<QStringList(RadioWindow&)> steps;
        const char* expected;
    };
    const auto reopened = [](RadioWindow& w) {
        w.window.hide();
        return w.Shown();
    };
    const Case cases[] = {
        {"none checked", [](RadioWindow& w) { return QStringList{w.Shown()}; }, "a"},
        {"checked after the window was made",
         [](RadioWindow& w) {
             w.Radio("c")->setChecked(true);
             return QStringList{w.Shown()};
         },
         "c"},
        {"checked and disabled",
         [](RadioWindow& w) {
             w.Radio("a")->setChecked(true);
             w.Radio("a")->setEnabled(false);
             return QStringList{w.Shown()};
         },
         "b"},
        {"shown again after another was checked and the focus moved on",
         [=](RadioWindow& w) {
             w.Radio("b")->setChecked(true);
             QStringList at = {w.Shown()};
             w.Radio("c")->setFocus();
             w.window.hide();
             w.Radio("a")->setChecked(true);
             at << w.Shown();
             w.window.findChild<QWidget*>("after")->setFocus();
             return at << reopened(w);
         },
         "b a a"},
        {"a control given the focus before the showing",
         [](RadioWindow& w) {
             w.Radio("b")->setChecked(true);
             w.window.findChild<QWidget*>("middle")->setFocus();
             return QStringList{w.Shown()};
         },
         "middle"},
    };
    for (const Case& c : cases) {
        RadioWindow w(false);
        platform::SetReadingTabOrder(&w.window);
        EXPECT_EQ(c.steps(w).join(' ').toStdString(), c.expected) << c.name;
    }
}
