/*
 * Turns a project into the numbered blocks the panel receives. CompileScreens writes the screen
 * stream and notes where each screen starts; BuildBlocks puts the rendered glyphs in front of that
 * stream and derives the screen table and the header from the noted offsets. It therefore needs a
 * CompileScreens that succeeded, with the glyph table left untouched in between. Both steps leave
 * the reason for a false return in m_error.
 */
#include "download/panelimagecompiler.h"

#include "download/screenstream.h"
#include "model/czr24textdoc.h"

PanelImageCompiler::PanelImageCompiler(CZR24TextDoc& doc, const ProtocolPlugin* plugin, GlyphTable& glyphs,
                                       bool addressTableMode)
    : m_context(std::make_unique<CompileContext>(doc, plugin, glyphs, addressTableMode))
{
}

bool PanelImageCompiler::CompileScreens()
{
    CompileContext& c = *m_context;
    m_error = CompileError {};
    m_stream.clear();
    m_offsets.clear();
    m_alarmOffsets.clear();
    c.glyphs.Clear();
    // The plug-in calls made for the screens share this buffer, so a second run must not start
    // with what the first one left in it.
    std::fill(std::begin(c.protocolContext), std::end(c.protocolContext), 0);
    if (c.addressTableMode && !(c.plugin && c.plugin->IsLoaded())) {
        m_error = MessageError(61243);
        return false;
    }
    // Block 1 holds 256 screen addresses, the alarm pseudo-screen's included.
    const int screens = int(c.doc.GetScreenList().size());
    if (screens + (c.doc.m_alarmRecords.empty() ? 0 : 1) > kMaxScreenEntries) {
        m_error = MessageError(61262);
        return false;
    }
    m_stream.reserve(0x9000);
    for (int i = 0; i < screens; ++i) {
        const int start = int(m_stream.size());
        if (!CompileScreen(c, i, m_stream, m_error))
            return false;
        // Noted only once the screen has compiled; the offset counts from the start of m_stream,
        // not of m_data.
        m_offsets.emplace_back(c.doc.GetScreenList()[size_t(i)].number, start);
    }
    if (!c.doc.m_alarmRecords.empty()) {
        const int start = int(m_stream.size());
        if (!CompileAlarmScreen(c, m_stream, m_alarmOffsets, m_error))
            return false;
        m_offsets.emplace_back(kAlarmScreenNumber, start);
    }
    m_stream.append('\0');
    return true;
}

bool PanelImageCompiler::BuildBlocks(const IGlyphRasteriser& rasteriser)
{
    CompileContext& c = *m_context;
    m_data.clear();
    m_blocks.clear();
    if (!RenderGlyphs(c.glyphs, rasteriser, m_data, m_error))
        return false;
    // The glyphs come first, so the screen offsets no longer count from the start of the data;
    // BuildScreenTable gets the glyph count for that reason.
    m_data.append(m_stream);
    HeaderInputs in;
    in.glyphCount = c.glyphs.Count();
    in.screenEntries = int(m_offsets.size());
    in.alarmRequestOffsets = m_alarmOffsets;
    in.plugin = c.addressTableMode ? c.plugin : nullptr;
    in.addressTableMode = c.addressTableMode;
    if (FramedSize(int(m_data.size())) > kImageLimit) {
        m_error = MessageError(61262);
        return false;
    }
    PanelBlock header;
    if (!BuildHeaderBlock(c.doc, in, header, m_error))
        return false;
    return LayoutImage(m_data, BuildScreenTable(m_offsets, c.glyphs.Count()), header, m_blocks, m_error);
}
