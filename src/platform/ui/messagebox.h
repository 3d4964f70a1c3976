#pragma once
#include "platform/message.h"

namespace platform {

// The production message sink: a modal QMessageBox titled with the program name.
class QtMessageSink : public IMessageSink {
public:
    int Show(const QString& text, int flags) override;
};

} // namespace platform
