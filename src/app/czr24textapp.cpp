#include "app/czr24textapp.h"

#include "platform/ui/messagebox.h"

#include <QMainWindow>

CZR24TextApp::CZR24TextApp(int& argc, char** argv) : QApplication(argc, argv) {}

int CZR24TextApp::Run()
{
    static platform::QtMessageSink sink;
    platform::SetMessageSink(&sink);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("VX4600系列组态软件-"));
    w.show();
    return exec();
}
