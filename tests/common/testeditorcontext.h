#pragma once
// An editor for pages and dialogs made without a main frame: a document of
// the test's own, and a record of what they ask of the frame.
#include "download/glyphtable.h"
#include "download/protocolplugin.h"
#include "model/czr24textdoc.h"
#include "pages/ieditorcontext.h"

#include <QMap>
#include <QStringList>

// Calls that change something land in plain public state a test reads back: repaints are counted,
// texts are kept per number with the last one winning, and insert, select and show requests go to
// one log in call order. Mode, folder and station are fields a test can set before the code under
// test asks for them. The document is held by reference, so it must outlive the context.
class TestEditorContext : public IEditorContext {
public:
    explicit TestEditorContext(CZR24TextDoc& doc) : doc(doc) {}

    CZR24TextDoc& Document() override { return doc; }
    void SetModified() override { doc.m_bDirty = 1; }
    void RefreshCanvas() override { ++canvasRepaints; }
    void RenameScreenItem(int number, const QString& text) override { screenItems[number] = text; }
    void InsertScreenItem(int number) override { log << QString("Insert(%1)").arg(number); }
    void SelectScreenItem(int number) override { log << QString("Select(%1)").arg(number); }
    void ShowScreenPage(int number) override { log << QString("ShowScreen(%1)").arg(number); }
    int AddressTableMode() const override { return addressTableMode; }
    void SetAddressTableMode(int mode) override { addressTableMode = mode; }
    QString ProgramFolder() const override { return programFolder; }
    int Station() const override { return station; }
    void SetStatusPaneText(int pane, const QString& text) override { panes[pane] = text; }
    GlyphTable& Glyphs() override { return glyphs; }
    ProtocolPlugin& Protocol() override { return protocol; }
    // Null because there is no frame window; a Qt dialog given this parent becomes a top-level
    // window.
    QWidget* DialogParent() override { return nullptr; }

    CZR24TextDoc& doc;
    int canvasRepaints = 0;
    QMap<int, QString> screenItems; // screen number: item text set
    QStringList log;
    int addressTableMode = 1;
    QString programFolder;
    int station = 1;
    QMap<int, QString> panes;
    GlyphTable glyphs;
    ProtocolPlugin protocol;
};
