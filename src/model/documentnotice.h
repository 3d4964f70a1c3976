#pragma once
// What the document announces to its one subscriber, the view, which passes
// it on to the property pages. The model never calls the pages itself.
#include <functional>
#include <variant>
#include <vector>

class CPanelElement;

// Elements the document removed from its lists and is about to release (a
// commit's emptied static texts, a deleted or replaced screen's elements).
// They are still alive while announced; no page may keep them.
struct ElementsDropped {
    std::vector<const CPanelElement*> elements;
};

// The project's password levels were clamped to m_nMaxPasswordLevel: the
// pages' level lists follow it.
struct PasswordLevelsClamped {};

// A function key of data width 0, 16 or 32 was read in address-table mode:
// the key page refills its type, group and element boxes for that width.
struct KeyAddressCombosReset {
    int dataWidth = 0;
};

// A dynamic text was read: the dynamic text page's list shows in `mode`
// (1 decimal unsigned, 2 decimal signed, 3 HEX).
struct DynamicTextModeSet {
    int mode = 1;
};

using DocumentNotice = std::variant<ElementsDropped, PasswordLevelsClamped, KeyAddressCombosReset, DynamicTextModeSet>;
using DocumentNoticeHandler = std::function<void(const DocumentNotice&)>;
