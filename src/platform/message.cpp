/*
 * Passes message texts to one replaceable sink and returns its answer; the id overload looks its
 * text up first.
 */
#include "platform/message.h"

#include "res/stringtable.h"

#include <cstdio>

namespace platform {

namespace {
class StderrSink : public IMessageSink {
public:
    int Show(const QString& text, int) override
    {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        // The flags are ignored, so a yes/no question also gets IDOK.
        return IDOK;
    }
};
StderrSink g_stderrSink;
IMessageSink* g_sink = &g_stderrSink;
} // namespace

// Only the pointer is kept, so the caller's sink must outlive its installation.
void SetMessageSink(IMessageSink* sink) { g_sink = sink ? sink : &g_stderrSink; }
IMessageSink* MessageSink() { return g_sink; }

int ShowMessage(int id, int flags) { return g_sink->Show(res::LoadString(id), flags); }
int ShowMessage(const QString& text, int flags) { return g_sink->Show(text, flags); }

} // namespace platform
