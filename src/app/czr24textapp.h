#pragma once
#include <QApplication>

// The application object: start-up in the original's order, then the event loop.
class CZR24TextApp : public QApplication {
    Q_OBJECT
public:
    CZR24TextApp(int& argc, char** argv);
    int Run();
};
