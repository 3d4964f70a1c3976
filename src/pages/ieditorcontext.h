#pragma once
#include <QString>

class CZR24TextDoc;
class QWidget;
struct GlyphTable;
struct ProtocolPlugin;

// What a property page or a dialog needs of the running editor. The main
// frame implements it; the view hands it to every page and dialog it makes,
// and tests give their own. Pages and dialogs never reach the frame, the view
// or the application object any other way.
class IEditorContext {
public:
    virtual ~IEditorContext() = default;

    // The project edited.
    virtual CZR24TextDoc& Document() = 0;
    // Marks the project modified (the document's m_bDirty).
    virtual void SetModified() = 0;
    // Repaints the screen canvas; nothing before the editor exists.
    virtual void RefreshCanvas() = 0;

    // The workspace tree's item of screen `number`: sets its text.
    virtual void RenameScreenItem(int number, const QString& text) = 0;
    // Inserts the item of the document's screen `number` in its place by
    // number and selects it.
    virtual void InsertScreenItem(int number) = 0;
    // Selects the item of screen `number` (no screen change follows).
    virtual void SelectScreenItem(int number) = 0;
    // Fills the screen page from screen `number`, shows only it and repaints
    // the canvas.
    virtual void ShowScreenPage(int number) = 0;

    // The address-table mode flag: 1 while a device's address table is used.
    virtual int AddressTableMode() const = 0;
    virtual void SetAddressTableMode(int mode) = 0;
    // The program folder, ending in "/": Protocol/ and the shipped Device/,
    // PreSetDText/ and PreSetReg/ lie in it (model/datafolders.h).
    virtual QString ProgramFolder() const = 0;
    // The station the panel link addresses (the page download, the simulator).
    virtual int Station() const = 0;
    // Status-bar pane 1 (device type) or 2 (protocol).
    virtual void SetStatusPaneText(int pane, const QString& text) = 0;

    // The editor's one table of double-byte characters: the download fills
    // it, the glyph download and the simulator read it.
    virtual GlyphTable& Glyphs() = 0;
    // The editor's one protocol plug-in, loaded by the first download that
    // needs it and kept for the run.
    virtual ProtocolPlugin& Protocol() = 0;

    // The parent of the dialogs opened for the editor (the main window).
    virtual QWidget* DialogParent() = 0;
};
