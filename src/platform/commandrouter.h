#pragma once
#include <QHash>
#include <QList>
#include <functional>

class QAction;

// Commands in the class library's manner: every command is an action with an
// id; handlers and enable rules sit in per-object command maps, and one
// update pass asks every action's rule in turn.
namespace platform {

// What an enable rule may set for its command.
class CCmdUI {
public:
    explicit CCmdUI(int id) : m_nID(id) {}
    void Enable(bool on = true) { m_bEnabled = on; }
    void SetCheck(int check = 1) { m_nCheck = check; }

    int m_nID;
    bool m_bEnabled = true;
    int m_nCheck = -1; // -1: the rule left the check mark alone
};

// The command handlers and enable rules of one object (its message map).
class CommandMap {
public:
    using Handler = std::function<void()>;
    using UpdateRule = std::function<void(CCmdUI&)>;

    void OnCommand(int id, Handler handler) { m_handlers.insert(id, std::move(handler)); }
    void OnUpdate(int id, UpdateRule rule) { m_rules.insert(id, std::move(rule)); }

    const Handler* FindHandler(int id) const;
    const UpdateRule* FindRule(int id) const;

private:
    QHash<int, Handler> m_handlers;
    QHash<int, UpdateRule> m_rules;
};

// Routes commands through the maps in order (view, document, frame,
// application): the first map with a handler runs it; the first map with an
// enable rule decides the state; a command with neither is disabled.
class CommandRouter {
public:
    // Appends a map to the routing order; the map must outlive the router's use.
    void AddTarget(CommandMap* map) { m_targets.append(map); }
    // Registers the action that stands for command `id` (its data becomes `id`).
    void AddAction(int id, QAction* action);
    QAction* Action(int id) const { return m_actions.value(id); }
    QList<int> Ids() const { return m_order; }

    // Runs the handler of `id`; false when no map handles it.
    bool Execute(int id) const;
    // The state the rules give command `id`.
    CCmdUI Query(int id) const;
    // One pass over all actions, applying each command's state.
    void UpdateCommandUI() const;

private:
    QList<CommandMap*> m_targets;
    QHash<int, QAction*> m_actions;
    QList<int> m_order;
};

} // namespace platform
