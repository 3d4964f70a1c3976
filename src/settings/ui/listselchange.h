#pragma once
#include <QObject>
#include <functional>

namespace platform {
class EventComboBox;
}

// Runs `handler` for each selection change the user makes in a drop-down
// list: the arrow keys or the wheel on the closed list, or a pick of
// another entry in the open list (handled once the list has closed and the
// pick has set its index). Opening and closing the list on the entry it had
// changes nothing.
void OnListSelChange(platform::EventComboBox* list, QObject* context, std::function<void()> handler);
