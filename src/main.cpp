/*
 * Starts the Qt application, runs the event loop if the initialisation succeeds, and returns its
 * result, or 0 when the initialisation fails.
 */
#include "app/czr24textapp.h"
#include "platform/ui/messagebox.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    platform::QtMessageSink sink;
    platform::SetMessageSink(&sink);
    int result = 0;
    {
        CZR24TextApp app;
        if (app.InitInstance(QCoreApplication::arguments()))
            result = qapp.exec();
        app.ExitInstance();
    }
    // The inner block has destroyed the app by now, so the sink was still installed during its
    // destructor.
    platform::SetMessageSink(nullptr);
    return result;
}
