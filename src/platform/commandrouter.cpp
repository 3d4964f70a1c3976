/*
 * Dispatches command ids to the first map in the target list that knows them, and brings actions
 * in line with the rules. A triggered action enters Execute, which asks Query before running a
 * handler, so menu state and execution follow the same rule.
 */
#include "platform/commandrouter.h"

#include <QAction>

namespace platform {

const CommandMap::Handler* CommandMap::FindHandler(int id) const
{
    auto it = m_handlers.constFind(id);
    return it == m_handlers.cend() ? nullptr : &*it;
}

const CommandMap::UpdateRule* CommandMap::FindRule(int id) const
{
    auto it = m_rules.constFind(id);
    return it == m_rules.cend() ? nullptr : &*it;
}

// The connection captures this router, so the router must outlive any triggering of the action. A
// repeated id keeps its place in the order, but the later action replaces the earlier in the
// lookup.
void CommandRouter::AddAction(int id, QAction* action)
{
    if (!m_actions.contains(id))
        m_order.append(id);
    action->setData(id);
    m_actions.insert(id, action);
    QObject::connect(action, &QAction::triggered, action, [this, id] { Execute(id); });
}

bool CommandRouter::Execute(int id) const
{
    // A command is carried out only in the state its rule gives it, as the
    // frame refuses keys for disabled commands.
    if (!Query(id).m_bEnabled)
        return false;
    for (const CommandMap* map : m_targets)
        if (const CommandMap::Handler* h = map->FindHandler(id)) {
            (*h)();
            return true;
        }
    return false;
}

CCmdUI CommandRouter::Query(int id) const
{
    CCmdUI cmd(id);
    // The first rule found is final. One that never calls Enable leaves the command enabled, even
    // without a handler; Execute then returns false.
    for (const CommandMap* map : m_targets)
        if (const CommandMap::UpdateRule* rule = map->FindRule(id)) {
            (*rule)(cmd);
            return cmd;
        }
    bool handled = false;
    for (const CommandMap* map : m_targets)
        handled = handled || map->FindHandler(id);
    cmd.Enable(handled);
    return cmd;
}

void CommandRouter::UpdateCommandUI() const
{
    for (int id : m_order) {
        const CCmdUI cmd = Query(id);
        QAction* action = m_actions.value(id);
        action->setEnabled(cmd.m_bEnabled);
        if (cmd.m_nCheck >= 0) {
            action->setCheckable(true);
            action->setChecked(cmd.m_nCheck != 0);
        }
    }
}

} // namespace platform
