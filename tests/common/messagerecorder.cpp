/*
 * Records each message's text and flags, can move the focus as a modal box would, and returns a
 * scripted or default answer.
 */
#include "common/messagerecorder.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

MessageRecorder& MessageRecorder::Instance()
{
    static MessageRecorder recorder;
    return recorder;
}

int MessageRecorder::Show(const QString& text, int f)
{
    texts << text;
    flags << f;
    if (takesFocus)
        StandAsBox();
    // With no answer queued, the low four bits decide, so a Yes/No question carrying an icon flag
    // still gets IDYES.
    if (m_answers.empty())
        return (f & 0x0F) == platform::MB_YESNO || (f & 0x0F) == platform::MB_YESNOCANCEL ? platform::IDYES
                                                                                          : platform::IDOK;
    const int r = m_answers.front();
    m_answers.pop_front();
    return r;
}

void MessageRecorder::StandAsBox()
{
    // Becomes null if handlers run during the wait delete that window.
    const QPointer<QWidget> previous = QApplication::activeWindow();
    QPushButton box(QStringLiteral("OK"));
    box.show();
    box.activateWindow();
    (void)QTest::qWaitForWindowActive(&box);
    box.hide();
    if (previous) {
        previous->activateWindow();
        (void)QTest::qWaitForWindowActive(previous);
    }
}

void MessageRecorder::Reset()
{
    // The instance is shared, so leftovers would reach the next test.
    takesFocus = false;
    texts.clear();
    flags.clear();
    m_answers.clear();
}
