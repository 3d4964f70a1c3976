#pragma once
#include "pages/ieditorcontext.h"

// What the view asks of the window around it, beyond what it hands on to
// pages and dialogs: the title, the command routing, the simulation state and
// the screen tree's changes of a new or reset project. The main frame
// implements it.
class IEditorFrame : public IEditorContext {
public:
    // "VX4600系列组态软件-" and the project path as the window title.
    virtual void UpdateTitle() = 0;
    // Runs command `id` through the frame's routing (as its menu item would).
    virtual void ExecuteCommand(int id) = 0;
    // True while the panel simulation runs; editing commands are disabled.
    virtual bool IsSimulating() const = 0;

    // The editor has just been made: the tree's roots turn black and the
    // first screen's item, `firstItemText`, is inserted and selected.
    virtual void OpenScreenTree(const QString& firstItemText) = 0;
    // File New: every screen item but the first goes; the first becomes
    // screen 1's item with `text`.
    virtual void ResetScreenTree(const QString& text) = 0;
    // Replaces the screen items by the document's screens and selects the
    // current one (a project read).
    virtual void RebuildScreenTree() = 0;
    // Selects the tree's item `row` steps after the first in pre-order (the
    // item of screen row `row - 1` below the screens' root).
    virtual void SelectTreeRow(int row) = 0;
};
