#pragma once
#include "download/compilecontext.h"
#include "download/imageblocks.h"

#include <QByteArray>
#include <memory>
#include <vector>

class CZR24TextDoc;
class IGlyphRasteriser;

// Compiles a project into the panel image. The download runs it in two
// steps around the start frame: CompileScreens before it (every check of the
// project), BuildBlocks after the panel accepted it (glyphs, size limit,
// screen table, header). The document's current screen must have been
// committed to its screen record.
class PanelImageCompiler {
public:
    // `plugin`: the device's loaded plug-in; required in address-table mode,
    // null in numeric mode. `glyphs` is emptied by CompileScreens.
    PanelImageCompiler(CZR24TextDoc& doc, const ProtocolPlugin* plugin, GlyphTable& glyphs, bool addressTableMode = true);

    // Every screen, then the alarm pseudo-screen and the closing byte, into
    // the screen stream. False with Error() at the first failing check.
    bool CompileScreens();
    // Renders the glyphs and lays out the numbered blocks in sending order.
    bool BuildBlocks(const IGlyphRasteriser& rasteriser);
    // Both steps.
    bool Compile(const IGlyphRasteriser& rasteriser) { return CompileScreens() && BuildBlocks(rasteriser); }

    const CompileError& Error() const { return m_error; }
    const QByteArray& ScreenStream() const { return m_stream; }
    // Glyph area followed by the screen stream.
    const QByteArray& DataStream() const { return m_data; }
    const std::vector<ScreenOffset>& ScreenOffsets() const { return m_offsets; }
    // Stream offsets of the alarm read entries (the view keeps them).
    const std::vector<int>& AlarmRequestOffsets() const { return m_alarmOffsets; }
    // Blocks 2 upward, then 1, then 0.
    const std::vector<PanelBlock>& Blocks() const { return m_blocks; }

private:
    std::unique_ptr<CompileContext> m_context;
    CompileError m_error;
    QByteArray m_stream;
    QByteArray m_data;
    std::vector<ScreenOffset> m_offsets;
    std::vector<int> m_alarmOffsets;
    std::vector<PanelBlock> m_blocks;
};
