#pragma once
// What the document announces to its one subscriber, the view, which passes
// it on to the property pages: only changes of the open document itself,
// each once the document is consistent again. The model never calls the
// pages itself; what a read asks of them comes back in the read's result.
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

using DocumentNotice = std::variant<ElementsDropped, PasswordLevelsClamped>;
using DocumentNoticeHandler = std::function<void(const DocumentNotice&)>;
