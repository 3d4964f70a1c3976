#pragma once
// What the device dialogs use of the main frame and the view. The production
// form binds the running frame; tests give their own document and folder.
#include <QString>

class CZR24TextDoc;
class IPageBinding;

class IDeviceHost {
public:
    virtual ~IDeviceHost() = default;
    // The active document.
    virtual CZR24TextDoc& Document() = 0;
    // The program folder, ending in "/": Protocol/ and the shipped Device/,
    // PreSetDText/ and PreSetReg/ lie in it (model/datafolders.h).
    virtual QString ProgramFolder() const = 0;
    // Status-bar pane 1 (device type) or 2 (protocol).
    virtual void SetStatusPaneText(int pane, const QString& text) = 0;
    // The main frame's address-table mode flag.
    virtual void SetAddressTableMode(int mode) = 0;
    // True once the editor (canvas and pages) exists.
    virtual bool HasCanvas() const = 0;
    // The address table was replaced or edited: the editor cancels what edits
    // the old table and re-binds every element of every screen to the new one.
    virtual void OnAddressTableChanged() = 0;
    // The editor's pages; nullptr while the editor does not exist.
    virtual IPageBinding* Pages() = 0;
};
