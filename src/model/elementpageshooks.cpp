/*
 * Keeps one process-wide pointer to the installed hooks; it is never null, so ElementPages can
 * dereference it unchecked.
 */
#include "model/elementpageshooks.h"

namespace {
ElementPagesHooks g_none;
ElementPagesHooks* g_hooks = &g_none;
} // namespace

ElementPagesHooks& ElementPages() { return *g_hooks; }

void SetElementPagesHooks(ElementPagesHooks* hooks) { g_hooks = hooks ? hooks : &g_none; }
