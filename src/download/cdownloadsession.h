#pragma once
#include "download/glyphtable.h"
#include "download/linkframes.h"
#include "download/panelimagecompiler.h"
#include "download/protocolplugin.h"

#include <QString>
#include <functional>
#include <optional>

class CSerialLink;
class CZR24TextDoc;
struct CompileError;

// What the download takes from the program besides the project and the port.
struct DownloadSettings {
    QString programFolder;        // ends with "/": the plug-in comes from its Protocol folder
    bool addressTableMode = true; // the main frame's mode flag
    int station = kLinkStation;   // station byte of the data frames
    int replyTimeoutMs = 2000;    // the link's waits (tests shorten them)
    int quietTimeoutMs = 40;
};

// The configuration download without its windows: loads the plug-in, commits
// the current screen, opens the download port, compiles and checks the whole
// project, then sends start frame, blocks and end frame. Every failure shows
// its messages; the port is closed on every exit. The caller owns the
// progress window (`setProgress` gets its positions) and shows the failing
// element (`goToElement`: screen row, element index, type code).
class CDownloadSession {
public:
    CDownloadSession(CZR24TextDoc& doc, CSerialLink& link, GlyphTable& glyphs, ProtocolPlugin& plugin,
                     const IGlyphRasteriser& rasteriser, DownloadSettings settings);
    ~CDownloadSession();

    std::function<void(int position)> setProgress;
    std::function<void(int screenRow, int elementIndex, int type)> goToElement;

    // True when the panel accepted the whole image; the caller then shows
    // 61266. False after the failure's messages, and before the port is
    // opened, without a message, while the project is held.
    bool Run();

    // The compiler of the last run (its blocks after a success), or null.
    const PanelImageCompiler* Compiler() const { return m_compiler ? &*m_compiler : nullptr; }

    // Range of the progress bar: 0 to 4 x screens + 55.
    static int ProgressMaximum(CZR24TextDoc& doc);
    // "COMn", with "\\.\" in front for numbers above 9.
    static QString PortName(int number);

private:
    bool Compile();
    bool SendImage();
    // The failure path once the panel accepted the start: end frame, then the
    // step's message.
    bool Abort(const QString& text);
    void ShowCompileError(const CompileError& error);
    void Advance(int steps = 1);

    CZR24TextDoc& m_doc;
    CSerialLink& m_link;
    GlyphTable& m_glyphs;
    ProtocolPlugin& m_plugin;
    const IGlyphRasteriser& m_rasteriser;
    const DownloadSettings m_settings;
    std::optional<PanelImageCompiler> m_compiler;
    int m_nPosition = 0;
};
