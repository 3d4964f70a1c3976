#include "common/messagerecorder.h"

MessageRecorder& MessageRecorder::Instance()
{
    static MessageRecorder recorder;
    return recorder;
}

int MessageRecorder::Show(const QString& text, int f)
{
    texts << text;
    flags << f;
    if (m_answers.empty())
        return (f & 0x0F) == platform::MB_YESNO || (f & 0x0F) == platform::MB_YESNOCANCEL ? platform::IDYES
                                                                                          : platform::IDOK;
    const int r = m_answers.front();
    m_answers.pop_front();
    return r;
}

void MessageRecorder::Reset()
{
    texts.clear();
    flags.clear();
    m_answers.clear();
}
