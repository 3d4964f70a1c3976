#include "platform/ui/namebox.h"

#include "platform/ui/eventcombobox.h"
#include "platform/ui/nametip.h"
#include "platform/ui/screenroom.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLayout>
#include <QListView>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace platform {

namespace {

// Widens a name box's list, as it shows, to its widest entry within the
// screen; a style may keep an editable box's list as narrow as the box.
class NameListWidener : public QObject {
public:
    explicit NameListWidener(QComboBox* box) : QObject(box), m_box(box)
    {
        box->view()->window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == m_box->view()->window())
            Widen();
        return false;
    }

private:
    // The width of the list's widest entry: the measure of its names, a tab
    // to the next stop as the list's delegate lays it out, and what an entry
    // takes beside its text, as the first entry shows.
    int WidestEntry() const
    {
        const QAbstractItemView* list = m_box->view();
        if (m_box->count() == 0)
            return 0;
        QStringList entries;
        entries.reserve(m_box->count());
        for (int i = 0; i < m_box->count(); ++i)
            entries << m_box->itemText(i);
        const QModelIndex first = m_box->model()->index(0, m_box->modelColumn(), m_box->rootModelIndex());
        const int beside =
            list->sizeHintForIndex(first).width() - NameWidth(list->font(), entries.front(), Tabs::ToStop);
        return WidestName(list->font(), entries, 0, {}, Tabs::ToStop) + std::max(0, beside);
    }

    void Widen()
    {
        const QAbstractItemView* list = m_box->view();
        QWidget* popup = list->window();
        QMargins around = popup->contentsMargins();
        if (const QLayout* layout = popup->layout())
            around += layout->contentsMargins();
        const int widest = WidestEntry() + list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth() +
                           around.left() + around.right();
        const QRect desk = (m_box->screen() ? m_box->screen() : OpeningScreen(m_box))->availableGeometry();
        QRect shown = popup->geometry();
        const int width = std::min(std::max(shown.width(), widest), desk.width());
        if (width == shown.width())
            return;
        shown.setWidth(width);
        if (shown.right() > desk.right())
            shown.moveRight(desk.right());
        shown.moveLeft(std::max(shown.left(), desk.left()));
        popup->setGeometry(shown);
    }

    QComboBox* m_box;
};

} // namespace

void MakeNameBox(EventComboBox* box, NameSetPtr choices)
{
    if (!box->IsSizedForNames()) {
        // Its least, and its hint while its entries are shorter.
        box->setMinimumContentsLength(kNameChars);
        // Its entries are one line each in one font: the list need not lay
        // out every entry to know their heights.
        if (auto* list = qobject_cast<QListView*>(box->view()))
            list->setUniformItemSizes(true);
        new NameListWidener(box);
        ShowCutNameOnHover(box);
    }
    box->SizeForNames(std::move(choices));
}

} // namespace platform
