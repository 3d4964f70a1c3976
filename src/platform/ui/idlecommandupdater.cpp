/*
 * Funnels two signals, the event dispatcher's aboutToBlock and a watched menu's aboutToShow, into
 * one guarded pass over the router, which must outlive this object.
 */
#include "platform/ui/idlecommandupdater.h"

#include "platform/commandrouter.h"

#include <QAbstractEventDispatcher>
#include <QMenu>
#include <QThread>

namespace platform {

IdleCommandUpdater::IdleCommandUpdater(const CommandRouter& router, QObject* parent)
    : QObject(parent), m_router(router)
{
    // Without a dispatcher in this thread yet, only watched menus start a pass.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(thread()))
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &IdleCommandUpdater::Run);
}

void IdleCommandUpdater::WatchMenu(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, &IdleCommandUpdater::Run);
}

void IdleCommandUpdater::Run()
{
    // An enable rule may show a window or process events; never nest passes.
    if (m_bRunning)
        return;
    m_bRunning = true;
    m_router.UpdateCommandUI();
    m_bRunning = false;
}

} // namespace platform
