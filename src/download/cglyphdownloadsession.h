#pragma once
#include "download/cpagedownloadsession.h"

class CSerialLink;
struct GlyphTable;

// The glyph download without its windows: renders the characters of the
// table from the font file of the current folder and sends the first of them
// to the panel as page 96, between a start and an end frame. A missing font
// file is reported and nothing is sent; the port is closed on every exit.
class CGlyphDownloadSession {
public:
    static constexpr int kGlyphPage = 96;

    CGlyphDownloadSession(CSerialLink& link, const GlyphTable& table, PageLinkSettings settings);

    // True when the panel acknowledged the page and the end frame; a run that
    // succeeds shows no message.
    bool Run();

private:
    bool Exchange(const std::vector<uint8_t>& glyphs);

    CSerialLink& m_link;
    const GlyphTable& m_table;
    const PageLinkSettings m_settings;
};
