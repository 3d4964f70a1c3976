#pragma once

// What the element record readers tell the property pages while a project is
// read. The pages install an implementation; until then the calls do nothing.
class ElementPagesHooks {
public:
    virtual ~ElementPagesHooks() = default;
    // The function key page refills its type, group and element combos for a
    // key of data width 0, 16 or 32.
    virtual void ResetKeyAddressCombos(int /*dataWidth*/) {}
    // The dynamic text page's list display mode: 1 decimal unsigned,
    // 2 decimal signed, 3 HEX.
    virtual void SetDynamicTextDisplayMode(int /*mode*/) {}
};

// The installed hooks, or ones that do nothing.
ElementPagesHooks& ElementPages();
// Installs `hooks` (not owned); nullptr restores the ones that do nothing.
void SetElementPagesHooks(ElementPagesHooks* hooks);
