#include "platform/ui/textwidth.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace platform {

namespace {

// The combo's width for an entry `textWidth` pixels wide, as its own size
// hint makes it.
int ComboWidthFor(const QComboBox* combo, int textWidth)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    const QSize content(textWidth, std::max(combo->fontMetrics().height(), 14) + 2);
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, content, combo).width();
}

int WidestEntry(const QComboBox* combo, int first, int last)
{
    int widest = 0;
    for (int i = first; i <= last; ++i)
        widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    return widest;
}

} // namespace

int EditWidthFor(const QLineEdit* edit, const QStringList& texts)
{
    const QFontMetrics fm = edit->fontMetrics();
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, fm.horizontalAdvance(text));
    // The edit's own size hint is made for 17 "x": keep its frame and
    // margins, and add the caret.
    const int frame = edit->sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x'));
    return frame + widest + 2;
}

void FitComboToEntries(QComboBox* combo, int most)
{
    QAbstractItemModel* model = combo->model();
    // Entries added widen the combo; after a removal every entry is measured
    // again (a refill clears the list first, so that stays cheap).
    QObject::connect(model, &QAbstractItemModel::rowsInserted, combo,
                     [combo, most](const QModelIndex&, int first, int last) {
                         const int width = std::min(ComboWidthFor(combo, WidestEntry(combo, first, last)), most);
                         if (width > combo->minimumWidth())
                             combo->setMinimumWidth(width);
                     });
    const auto measureAll = [combo, most] {
        combo->setMinimumWidth(
            combo->count() ? std::min(ComboWidthFor(combo, WidestEntry(combo, 0, combo->count() - 1)), most) : 0);
    };
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, combo, measureAll);
    QObject::connect(model, &QAbstractItemModel::modelReset, combo, measureAll);
    QObject::connect(model, &QAbstractItemModel::dataChanged, combo, measureAll);
    measureAll();
}

} // namespace platform
