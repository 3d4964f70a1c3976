#pragma once
#include <QObject>

class QMenu;

namespace platform {

class CommandRouter;

// Runs the router's UpdateCommandUI whenever the event loop is about to go
// idle and before any watched menu shows, as the class library's idle pass did.
class IdleCommandUpdater : public QObject {
    Q_OBJECT
public:
    IdleCommandUpdater(const CommandRouter& router, QObject* parent = nullptr);
    // Updates before `menu` (and its sub-menus added later are not watched: call again).
    void WatchMenu(QMenu* menu);

private:
    void Run();

    const CommandRouter& m_router;
    bool m_bRunning = false;
};

} // namespace platform
