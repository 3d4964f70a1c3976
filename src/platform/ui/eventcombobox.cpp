#include "platform/ui/eventcombobox.h"

#include <QLineEdit>
#include <QTimer>

namespace platform {

EventComboBox::EventComboBox(bool editable, QWidget* parent) : QComboBox(parent)
{
    if (editable) {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        connect(lineEdit(), &QLineEdit::textEdited, this, &EventComboBox::EditChange);
    }
    connect(this, qOverload<int>(&QComboBox::highlighted), this, [this](int) {
        if (m_bDropped)
            emit SelChange(true);
    });
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (!m_bDropped && !m_bClosing)
            emit SelChange(false);
    });
}

void EventComboBox::showPopup()
{
    if (m_bDropped)
        return;
    emit DropDown();
    m_bDropped = true;
    QComboBox::showPopup();
}

void EventComboBox::hidePopup()
{
    if (!m_bDropped) {
        QComboBox::hidePopup();
        return;
    }
    m_bDropped = false;
    m_bClosing = true;
    QComboBox::hidePopup();
    QTimer::singleShot(0, this, [this] { m_bClosing = false; });
    emit CloseUp();
}

void EventComboBox::SetOnly(const QString& text)
{
    const bool blocked = blockSignals(true);
    clear();
    addItem(text);
    setCurrentIndex(0);
    blockSignals(blocked);
}

} // namespace platform
