#pragma once
#include "platform/message.h"

#include <QString>
#include <QStringList>
#include <deque>

// Test form of the message seam: records every message and answers from a
// script (IDOK, or the scripted answers in order). Installed for every test by
// the test main; reach it with MessageRecorder::Instance().
class MessageRecorder : public platform::IMessageSink {
public:
    static MessageRecorder& Instance();

    int Show(const QString& text, int flags) override;

    // Forgets what was recorded and scripted.
    void Reset();
    // Queues answers for the next messages.
    void Answer(int result) { m_answers.push_back(result); }

    QStringList texts;
    QList<int> flags;
    // While a message stands a window of its own is active and has the
    // focus, which goes back to the window before it afterwards, as with a
    // modal message box.
    bool takesFocus = false;

private:
    void StandAsBox();

    std::deque<int> m_answers;
};
