/*
 * Passes on a drop-down list's real selection changes: those on the closed list at once, those
 * from an open list after it closes, if the index differs from the one at drop-down.
 */
#include "settings/ui/listselchange.h"

#include "platform/ui/eventcombobox.h"

#include <memory>

void OnListSelChange(platform::EventComboBox* list, QObject* context, std::function<void()> handler)
{
    // Shared ownership, because both lambdas outlive this call.
    auto dropped = std::make_shared<int>(-1);
    QObject::connect(list, &platform::EventComboBox::DropDown, context,
                     [list, dropped] { *dropped = list->currentIndex(); });
    QObject::connect(list, &platform::EventComboBox::SelChange, context, [handler](bool open) {
        if (!open)
            handler();
    });
    QObject::connect(
        list, &platform::EventComboBox::CloseUp, context,
        [list, dropped, handler] {
            if (list->currentIndex() != *dropped)
                handler();
        },
        Qt::QueuedConnection);
}
