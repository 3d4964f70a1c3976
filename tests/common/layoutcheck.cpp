#include "common/layoutcheck.h"

#include "platform/ui/celledit.h"
#include "platform/ui/textspinbutton.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace layoutcheck {
namespace {

// The part of `w` that its ancestors leave visible, in `w`'s coordinates.
QRect VisiblePart(const QWidget* w)
{
    QRect part = w->rect();
    QPoint offset;
    for (const QWidget* c = w; !c->isWindow() && c->parentWidget(); c = c->parentWidget()) {
        const QWidget* p = c->parentWidget();
        offset += c->pos();
        const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
        if (area && area->viewport() == p)
            break; // scrolled into view on demand
        part &= p->rect().translated(-offset);
    }
    return part;
}

// How the rooms below are found. A drop-down list draws its text with the
// style's CE_ComboBoxLabel, clipped to what the style takes off its edit
// field (SC_ComboBoxEditField), which no QStyle call reports: the box is
// drawn, with its own style option, once with a text longer than any room
// and once with none, and the room is the span of columns the text takes.
// An edit field scrolls a text that does not fit, so that the caret at its
// end stands in view: in an edit like the box's own (its style, font, frame,
// contents and text margins, size) holding such a text, the caret travels
// from the text's start to its end over the widest text shown whole. A text
// reads whole where it is no wider than that room. Both are what Qt does with
// the widget's own rectangles, not a reckoning of the program's, so that a
// wrong room in the program does not pass here too.

// The style option a combo box paints itself with.
struct ComboOption : QComboBox {
    using QComboBox::initStyleOption;
};
QStyleOptionComboBox OptionOf(const QComboBox* combo)
{
    QStyleOptionComboBox opt;
    (combo->*&ComboOption::initStyleOption)(&opt);
    return opt;
}

// A text wider than `w`, of glyphs that join into one band.
QString LongerThan(const QWidget* w)
{
    QString text(8, QLatin1Char('_'));
    while (w->fontMetrics().horizontalAdvance(text) <= 2 * w->width())
        text += text;
    return text;
}

// The drop-down list `combo` as it paints itself, showing `text`.
QImage ListDrawn(const QComboBox* combo, const QString& text)
{
    QStyleOptionComboBox opt = OptionOf(combo);
    opt.currentText = text;
    QImage image(combo->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(combo->font());
    painter.setPen(combo->palette().color(QPalette::Text));
    combo->style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &painter, combo);
    combo->style()->drawControl(QStyle::CE_ComboBoxLabel, &opt, &painter, combo);
    return image;
}

// The width of the columns in which `a` and `b` differ, from the first to
// the last.
int DifferingSpan(const QImage& a, const QImage& b)
{
    const auto [first, last] = DifferingColumns(a, b);
    return first < 0 ? 0 : last - first + 1;
}

// An edit with the looks and the size of `edit`, holding a text too long for
// it.
class StandInEdit : public QLineEdit {
public:
    explicit StandInEdit(const QLineEdit* edit)
    {
        if (edit->style() != QApplication::style())
            setStyle(edit->style());
        setFont(edit->font());
        setFrame(edit->hasFrame());
        setContentsMargins(edit->contentsMargins());
        setTextMargins(edit->textMargins());
        setAlignment(edit->alignment());
        resize(edit->size());
        setText(LongerThan(edit));
    }

    // How far the caret travels from the text's start, painted there, to its
    // end, painted there (the edit scrolls only as it paints).
    int CaretTravel()
    {
        home(false);
        Paint();
        const int start = cursorRect().left();
        end(false);
        Paint();
        return cursorRect().left() - start;
    }

private:
    void Paint()
    {
        QImage image(size(), QImage::Format_ARGB32_Premultiplied);
        render(&image);
    }
};

// The widest text `edit` shows whole.
int EditTextRoom(const QLineEdit* edit)
{
    return StandInEdit(edit).CaretTravel();
}

// The width `w` needs to show a text `textWidth` px wide whole in a room of
// `room` px at its width: its own width plus what the text lacks of the room.
int WidthFor(const QWidget* w, int textWidth, int room)
{
    return w->width() + std::max(0, textWidth - room);
}

// The width `combo` draws `text` in: a drop-down list its fractional
// advance (a tab a space, as the style draws an item's text), to the pixel
// it reaches; an edit field its advance to the nearest pixel (a tab to the
// next stop), where the field places its caret.
int ComboTextWidth(const QComboBox* combo, const QString& text)
{
    if (combo->isEditable())
        return combo->fontMetrics().horizontalAdvance(text);
    QString drawn = text;
    drawn.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return int(std::ceil(QFontMetricsF(combo->font()).horizontalAdvance(drawn)));
}

// Parts of a compound control, and cell editors, which take their cell's size.
bool IsInnerPart(const QWidget* w)
{
    if (qobject_cast<const platform::CellEdit*>(w))
        return true;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// The rectangle of `w` in the coordinates of its ancestor `root`.
QRect InRoot(const QWidget* w, const QWidget* root)
{
    return QRect(w->mapTo(root, QPoint()), w->size());
}

// "w x h px at x,y".
QString Where(const QRect& r)
{
    return QStringLiteral("%1 x %2 px at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

QString Describe(const QWidget* w, const QString& text)
{
    QString path;
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (!p->objectName().isEmpty()) {
            path = p->objectName();
            break;
        }
    return QStringLiteral("%1 %2 \"%3\"").arg(path, QString::fromLatin1(w->metaObject()->className()), text);
}

// The style option a tab bar paints a tab with.
struct TabBarOption : QTabBar {
    using QTabBar::initStyleOption;
};

// `text` as a label shows it: a mnemonic's ampersand dropped, a doubled one
// shown once.
QString WithoutMnemonic(const QString& text)
{
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// Hides the tooltip shown, at once (QToolTip::hideText() lets it linger).
void HideTip()
{
    QToolTip::hideText();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("qtooltip_label"))
            top->hide();
}

// What a hover at `at`, in `w`'s coordinates, shows: the tooltip's text, a
// null string where none shows. The tooltip event goes to the widget under
// the point within `w` (an editable box's edit field), as the mouse's does,
// and on to its parents where that one takes none.
QString HoverTip(QWidget* w, const QPoint& at)
{
    HideTip();
    QWidget* window = w->window();
    const QPoint inWindow = w->mapTo(window, at);
    QWidget* hit = window->childAt(inWindow);
    if (!hit || (hit != w && !w->isAncestorOf(hit)))
        hit = w;
    const QPoint pos = hit->mapFrom(window, inWindow);
    QHelpEvent hover(QEvent::ToolTip, pos, hit->mapToGlobal(pos));
    QApplication::sendEvent(hit, &hover);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    HideTip();
    return shown;
}

// The controls whose place the group check looks at.
bool IsPlacedControl(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const platform::TextSpinButton*>(w) ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QTabBar*>(w);
}

// Parts of a compound control for the group check: what lies within a
// combo, a view, a spin box or a tab bar (its scroll buttons).
bool IsPartOfControl(const QWidget* w)
{
    if (IsInnerPart(w))
        return true;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p))
            return true;
    return false;
}

bool IsViewport(const QWidget* w)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w;
}

// The part of `w` that its ancestors up to `root` leave in view, scroll
// areas' viewports included, in `root`'s coordinates.
QRect ShownInRoot(const QWidget* w, const QWidget* root)
{
    QRect shown = InRoot(w, root);
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        shown &= InRoot(p, root);
    if (w != root)
        shown &= root->rect();
    return shown;
}

} // namespace

QString WidestText(const QLineEdit* edit, const QStringList& texts)
{
    QString widest;
    for (const QString& t : texts)
        if (widest.isNull() || edit->fontMetrics().horizontalAdvance(t) > edit->fontMetrics().horizontalAdvance(widest))
            widest = t;
    return widest;
}

void SettleLayouts()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QStringList CutColumns(const QHeaderView* header)
{
    QStringList cut;
    const QAbstractItemModel* model = header->model();
    if (!model || header->orientation() != Qt::Horizontal)
        return cut;
    const auto* table = qobject_cast<const QTableView*>(header->parentWidget());
    if (table && table->horizontalHeader() != header)
        table = nullptr;
    const QWidget* named = table ? static_cast<const QWidget*>(table) : header;
    // A cell's text keeps the item view's text margin on each side, and the
    // grid line takes the cell's last pixel.
    int cellMargins = 0;
    if (table)
        cellMargins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) +
                      (table->showGrid() ? 1 : 0);
    // A text that needs `needed` px of its section, with its margins, is whole
    // when the section is that wide and the text, placed as aligned, ends
    // within the header (the view's viewport).
    const auto check = [&](int c, const QString& text, int needed, const QVariant& alignment, const QString& what) {
        const int position = header->sectionPosition(c), size = header->sectionSize(c);
        const Qt::Alignment a =
            alignment.isValid() ? Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
        const int end = a & Qt::AlignRight     ? position + size
                        : a & Qt::AlignHCenter ? position + (size + needed) / 2
                                               : position + needed;
        if (needed > size)
            cut << Describe(named, text) + QStringLiteral(": %1 needs %2 px, has %3").arg(what).arg(needed).arg(size);
        else if (end > header->width())
            cut << Describe(named, text) +
                       QStringLiteral(": %1 ends at %2 px, the view at %3").arg(what).arg(end).arg(header->width());
    };
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const QVariant headerAlignment = model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
        check(c, model->headerData(c, Qt::Horizontal).toString(), header->sectionSizeHint(c),
              headerAlignment.isValid() ? headerAlignment : QVariant(int(header->defaultAlignment())),
              QStringLiteral("header %1").arg(c));
        if (!table)
            continue;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = model->data(index).toString();
            check(c, text, table->fontMetrics().horizontalAdvance(text) + cellMargins,
                  model->data(index, Qt::TextAlignmentRole), QStringLiteral("cell %1,%2").arg(r).arg(c));
        }
    }
    return cut;
}

QStringList CutControls(QWidget* root, const LongestText& longestText)
{
    SettleLayouts();
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    QStringList cut;
    for (QWidget* w : widgets) {
        if (auto* header = qobject_cast<QHeaderView*>(w); header && header->isVisible()) {
            cut << CutColumns(header);
            continue;
        }
        if (!w->isVisible() || IsInnerPart(w))
            continue;
        QString text;
        int needed = 0;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            if (label->wordWrap()) {
                if (label->height() < label->heightForWidth(label->width()))
                    cut << Describe(w, text) + QStringLiteral(": wrapped text taller than %1 px").arg(label->height());
            } else {
                needed = label->QLabel::sizeHint().width(); // as a plain label measures its text
            }
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            text = static_cast<QAbstractButton*>(w)->text();
            needed = w->sizeHint().width();
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            text = group->title();
            needed = group->minimumSizeHint().width();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QStringList entries;
            for (int i = 0; i < combo->count(); ++i)
                entries << combo->itemText(i);
            entries << combo->currentText();
            const int room = TextRoom(combo);
            for (const QString& entry : entries) {
                const int n = WidthFor(combo, ComboTextWidth(combo, entry), room);
                if (n > needed) {
                    needed = n;
                    text = entry;
                }
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            text = longestText(edit);
            if (text.isEmpty()) {
                cut << Describe(w, QString()) + QStringLiteral(": longest accepted text unknown");
                continue;
            }
            needed = WidthFor(edit, edit->fontMetrics().horizontalAdvance(text), EditTextRoom(edit));
        } else if (auto* spin = qobject_cast<platform::TextSpinButton*>(w)) {
            // A spin stands against its edit's right edge, as high as the edit.
            const QLineEdit* buddy = spin->Buddy();
            if (buddy && buddy->isVisible()) {
                const QRect s = InRoot(spin, root), e = InRoot(buddy, root);
                if (s.left() != e.right() + 1 || s.top() != e.top() || s.height() != e.height())
                    cut << Describe(w, QString()) + QStringLiteral(": %1, not against its edit %2 at %3")
                                                        .arg(Where(s), buddy->objectName(), Where(e));
            }
        } else {
            continue;
        }
        if (w->width() < needed)
            cut << Describe(w, text) + QStringLiteral(": needs %1 px, has %2").arg(needed).arg(w->width());
        if (w->height() < w->minimumSizeHint().height())
            cut << Describe(w, text) +
                       QStringLiteral(": needs %1 px high, has %2").arg(w->minimumSizeHint().height()).arg(w->height());
        const QRect visible = VisiblePart(w);
        if (visible != w->rect())
            cut << Describe(w, text) + QStringLiteral(": %1 x %2 px of %3 x %4 in view")
                                           .arg(visible.width())
                                           .arg(visible.height())
                                           .arg(w->width())
                                           .arg(w->height());
    }
    return cut;
}

QStringList OutsideGroups(QWidget* root)
{
    SettleLayouts();
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    QList<QWidget*> controls;
    QList<QGroupBox*> groups;
    for (QWidget* w : widgets) {
        if (!w->isVisible() || IsPartOfControl(w) || !IsPlacedControl(w))
            continue;
        controls << w;
        if (auto* group = qobject_cast<QGroupBox*>(w))
            groups << group;
    }
    QStringList outside;
    for (QWidget* w : controls) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            text = group->title();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            text = combo->currentText();
        // Its own group box: the nearest ancestor up to `root`, none past a
        // viewport, which shows its contents scrolled.
        const QGroupBox* own = nullptr;
        if (w != root)
            for (QWidget* p = w->parentWidget(); p && !IsViewport(p); p = p->parentWidget()) {
                if ((own = qobject_cast<const QGroupBox*>(p)))
                    break;
                if (p == root)
                    break;
            }
        if (own) {
            const QRect r(w->mapTo(own, QPoint()), w->size());
            if (!own->contentsRect().contains(r))
                outside << Describe(w, text) + QStringLiteral(": %1, past its group box \"%2\" (contents %3)")
                                                   .arg(Where(r), own->title(), Where(own->contentsRect()));
        }
        // Group boxes of others that lie over it or under it.
        const QRect shown = ShownInRoot(w, root);
        for (const QGroupBox* other : groups) {
            if (other == w || other->isAncestorOf(w) || w->isAncestorOf(other))
                continue;
            // A pair of group boxes is named once.
            if (qobject_cast<QGroupBox*>(w) && groups.indexOf(other) < groups.indexOf(static_cast<QGroupBox*>(w)))
                continue;
            const QRect overlap = shown & ShownInRoot(other, root);
            if (!overlap.isEmpty())
                outside << Describe(w, text) +
                               QStringLiteral(": %1 overlaps group box \"%2\" %3 by %4")
                                   .arg(Where(shown), other->title(), Where(ShownInRoot(other, root)), Where(overlap));
        }
        // A combo's arrow is its own to click.
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            const QStyleOptionComboBox opt = OptionOf(combo);
            const QRect arrow =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, combo);
            const QRect arrowInRoot = arrow.translated(combo->mapTo(root, QPoint()));
            const QRect arrowShown = arrowInRoot & shown;
            if (arrowShown != arrowInRoot)
                outside << Describe(w, text) + QStringLiteral(": %1 of its arrow %2 in view")
                                                   .arg(Where(arrowShown), Where(arrowInRoot));
            QWidget* window = combo->window();
            const QWidget* hit = window->childAt(combo->mapTo(window, arrow.center()));
            if (hit != combo && !combo->isAncestorOf(hit))
                outside << Describe(w, text) +
                               QStringLiteral(": its arrow at %1,%2 lies under %3")
                                   .arg(arrow.center().x())
                                   .arg(arrow.center().y())
                                   .arg(hit ? Describe(hit, QString()) : QStringLiteral("no widget of its window"));
        }
    }
    return outside;
}

QStringList WrongHoverTips(QWidget* root)
{
    SettleLayouts();
    // A tooltip is a window of its own under the window it is shown for,
    // made anew and deleted as it comes and goes.
    QList<QPointer<QWidget>> widgets{root};
    for (QWidget* w : root->findChildren<QWidget*>())
        if (!w->isWindow())
            widgets << w;
    QStringList wrong;
    // Each name hovered at `at` shows its whole text where it is cut, nothing
    // where it reads whole.
    const auto hover = [&wrong](QWidget* w, const QPoint& at, const QString& text, bool cut, const QString& measure) {
        const QString tip = HoverTip(w, at);
        if (cut && tip != text && tip != WithoutMnemonic(text))
            wrong << Describe(w, text) + QStringLiteral(": cut (%1), its hover shows \"%2\"").arg(measure, tip);
        else if (!cut && !tip.isEmpty())
            wrong << Describe(w, text) + QStringLiteral(": whole (%1), its hover shows \"%2\"").arg(measure, tip);
    };
    const auto measure = [](int needed, int has) { return QStringLiteral("needs %1 px, has %2").arg(needed).arg(has); };
    for (QWidget* w : widgets) {
        if (!w || !w->isVisible() || IsInnerPart(w))
            continue;
        const QRect shown = VisiblePart(w);
        if (shown.isEmpty())
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            if (text.isEmpty() || rich || label->wordWrap() || text.contains(QLatin1Char('\n')))
                continue;
            // The label's whole text as a plain label measures it, whatever
            // the label asks for itself.
            const int needed = label->QLabel::sizeHint().width();
            hover(w, shown.center(), text, label->width() < needed, measure(needed, label->width()));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            const QString text = combo->currentText();
            const int needed = ComboTextWidth(combo, text), room = TextRoom(combo);
            hover(w, shown.center(), text, needed > room, measure(needed, room));
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            const auto drawn = &TabBarOption::initStyleOption;
            for (int i = 0; i < bar->count(); ++i) {
                const QRect tab = bar->tabRect(i) & shown;
                if (!bar->isTabVisible(i) || tab.isEmpty() || bar->childAt(tab.center()))
                    continue; // scrolled out of view, or under a scroll button
                // The caption as the bar has it painted: elided where its tab
                // is too narrow.
                QStyleOptionTab option;
                (bar->*drawn)(&option, i);
                hover(w, tab.center(), bar->tabText(i), option.text != bar->tabText(i),
                      QStringLiteral("tab %1, drawn \"%2\"").arg(i).arg(option.text));
            }
        }
    }
    return wrong;
}

int TextRoom(const QComboBox* combo)
{
    if (const QLineEdit* edit = combo->lineEdit())
        return EditTextRoom(edit);
    return DifferingSpan(ListDrawn(combo, LongerThan(combo)), ListDrawn(combo, QString()));
}

std::pair<int, int> DifferingColumns(const QImage& a, const QImage& b)
{
    int first = -1, last = -1;
    for (int x = 0; x < a.width(); ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace layoutcheck
