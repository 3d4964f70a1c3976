// The largest image the panel takes (34 data blocks, 1000 glyphs) downloaded
// to the panel fixture over a pseudo-terminal, which has no baud rate: the
// time measured is what the host adds to the bytes' time on the wire.
// Goal: under 100 ms.
#include "benchmain.h"
#include "download/cdownloadsession.h"
#include "download/cseriallink.h"
#include "fixtures/panelfixture.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"

#include <QApplication>

namespace {

// Ten screens of 100 distinct Chinese characters each, ten to a text.
void FillLargestProject(CZR24TextDoc& doc)
{
    doc.m_strDllName = "ModBus Slave.dll";
    doc.GetScreenList().clear();
    int next = 0;
    for (int n = 1; n <= 10; ++n) {
        ScreenRecord screen;
        screen.number = n;
        screen.upScreen = screen.downScreen = n;
        for (int t = 0; t < 10; ++t) {
            QByteArray text;
            for (int k = 0; k < 10; ++k, ++next) {
                text.append(char(0xB0 + next / 94));
                text.append(char(0xA1 + next % 94));
            }
            auto e = std::make_shared<CTextElement>();
            e->SetText(text);
            e->SetPos(0, t % 4 * 16);
            screen.elements.push_back({kText, e});
        }
        doc.GetScreenList().push_back(std::move(screen));
    }
    doc.SetElementList(doc.GetScreenList()[0].elements);
}

void BM_DownloadLargestImage(benchmark::State& state)
{
    CZR24TextDoc doc;
    FillLargestProject(doc);
    PanelFixture panel;
    qputenv("VX4600_COM1", panel.PortPath().toLocal8Bit());
    DownloadSettings settings;
    settings.programFolder = QCoreApplication::applicationDirPath() + "/";
    SongGlyphRasteriser rasteriser;
    ProtocolPlugin plugin;
    size_t blocks = 0;
    for (auto _ : state) {
        CSerialLink link;
        GlyphTable glyphs;
        CDownloadSession session(doc, link, glyphs, plugin, rasteriser, settings);
        if (!session.Run()) {
            state.SkipWithError("download failed");
            break;
        }
        blocks = session.Compiler()->Blocks().size();
    }
    // Frames and replies at 19200 baud, 10 bits a byte.
    const double wireBytes = 4.0 + 4 + 4 + 4 + double(blocks) * (kDataFrameSize + kDataReplyLength);
    state.counters["blocks"] = double(blocks);
    state.counters["wire_s"] = wireBytes * 10 / 19200;
}
BENCHMARK(BM_DownloadLargestImage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchmain::RunBenchmarks(argc, argv);
}
