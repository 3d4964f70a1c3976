#include "common/layoutcheck.h"

#include "platform/ui/celledit.h"
#include "platform/ui/textspinbutton.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>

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

// The width `combo` needs to show `text` whole: its own width plus what the
// text lacks in the field the style draws it in.
int ComboWidthFor(const QComboBox* combo, const QString& text)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    // A list draws its text one pixel in from each side; an editable box's
    // edit keeps two each side and one for the caret.
    const int room = field.width() - (combo->isEditable() ? 5 : 2);
    return combo->width() + qMax(0, combo->fontMetrics().horizontalAdvance(text) - room);
}

// The same for an edit: the contents rectangle less the text margins, two
// pixels each side and the caret.
int EditWidthFor(const QLineEdit* edit, const QString& text)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    const QMargins tm = edit->textMargins();
    const int room = contents.width() - tm.left() - tm.right() - 4 - 2;
    return edit->width() + qMax(0, edit->fontMetrics().horizontalAdvance(text) - room);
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

// The room the style gives a combo's shown text: its edit field less the
// margins the text keeps (see ComboWidthFor).
int ComboTextRoom(const QComboBox* combo)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    return field.width() - (combo->isEditable() ? 5 : 2);
}

// A tab bar's own measure of a tab with its whole caption.
struct TabBarMeasure : QTabBar {
    using QTabBar::tabSizeHint;
};

// Whether `tip` carries the whole of `text` (a mnemonic's ampersand aside).
bool CarriesWhole(const QString& tip, const QString& text)
{
    return tip.contains(text) || tip.contains(QString(text).remove(QLatin1Char('&')));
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
                needed = label->sizeHint().width();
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
            for (const QString& entry : entries) {
                const int n = ComboWidthFor(combo, entry);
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
            needed = EditWidthFor(edit, text);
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
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            opt.editable = combo->isEditable();
            opt.frame = combo->hasFrame();
            opt.subControls = QStyle::SC_All;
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

QStringList CutNamesWithoutTip(QWidget* root)
{
    SettleLayouts();
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    QStringList untipped;
    for (QWidget* w : widgets) {
        if (!w->isVisible() || IsInnerPart(w))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            if (text.isEmpty() || rich || label->wordWrap())
                continue;
            // The label's whole text as a plain label measures it, whatever
            // the label asks for itself.
            const int needed = label->QLabel::sizeHint().width();
            if (label->width() < needed && !CarriesWhole(label->toolTip(), text))
                untipped << Describe(w, text) + QStringLiteral(": cut (needs %1 px, has %2), its tooltip \"%3\"")
                                                    .arg(needed)
                                                    .arg(label->width())
                                                    .arg(label->toolTip());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            const QString text = combo->currentText();
            const int needed = combo->fontMetrics().horizontalAdvance(text), room = ComboTextRoom(combo);
            if (needed > room && !CarriesWhole(combo->toolTip(), text))
                untipped << Describe(w, text) +
                                QStringLiteral(": shown text cut (needs %1 px, has %2), its tooltip \"%3\"")
                                    .arg(needed)
                                    .arg(room)
                                    .arg(combo->toolTip());
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            const auto hint = &TabBarMeasure::tabSizeHint;
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i))
                    continue;
                const int needed = (bar->*hint)(i).width(), has = bar->tabRect(i).width();
                if (has < needed && !CarriesWhole(bar->tabToolTip(i), bar->tabText(i)))
                    untipped << Describe(w, bar->tabText(i)) +
                                    QStringLiteral(": tab %1 cut (needs %2 px, has %3), its tooltip \"%4\"")
                                        .arg(i)
                                        .arg(needed)
                                        .arg(has)
                                        .arg(bar->tabToolTip(i));
            }
        }
    }
    return untipped;
}

} // namespace layoutcheck
