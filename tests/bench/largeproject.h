#pragma once
// The large project of the benchmarks: 256 screens, each holding every
// element kind, with the panel-wide lists filled; and a fresh process to
// time a first run in.
#include "../model/projectfixture.h"
#include "model/projectfile.h"
#include "platform/ui/filedialog.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <functional>
#include <map>
#include <sys/resource.h>

namespace largeproject {

// Answers the Open dialog with one path.
class AnswerPath : public platform::IFileDialogSink {
public:
    explicit AnswerPath(QString path) : m_path(std::move(path)) { platform::SetFileDialogSink(this); }
    ~AnswerPath() override { platform::SetFileDialogSink(nullptr); }
    QString Run(const platform::FileDialogRequest&, QWidget*) override { return m_path; }

private:
    QString m_path;
};

// The 256 screens over the device table, screen n holding elementsOf(n).
inline void FillScreens(CZR24TextDoc& doc, const std::function<ElementList(int)>& elementsOf)
{
    doc.m_addressTable = projectfixture::DeviceTable();
    doc.m_strDeviceName = "PLC";
    doc.m_screens.clear();
    for (int n = 1; n <= 256; ++n) {
        ScreenRecord s;
        s.number = n;
        s.description = "screen" + QByteArray::number(n);
        s.upScreen = n == 1 ? 256 : n - 1;
        s.downScreen = n == 256 ? 1 : n + 1;
        s.elements = elementsOf(n);
        doc.m_screens.push_back(std::move(s));
    }
    doc.m_elements = doc.m_screens[0].elements;
}

inline void Fill(CZR24TextDoc& doc)
{
    FillScreens(doc, projectfixture::EveryKind);
    AlarmSegment seg;
    seg.group = "M";
    for (int i = 0; i < 16; ++i)
        seg.entries.push_back({"M10." + QByteArray::number(i), "alarm " + QByteArray::number(i)});
    seg.entries.push_back({});
    doc.m_alarmSegments.assign(8, seg);
    GlobalButton b;
    b.group = "D";
    b.element = "D3";
    b.dataWidth = 16;
    doc.m_globalButtons.assign(24, b);
    doc.m_userPasswords = {{1, 1, "1111"}, {2, 2, "2222"}, {3, 3, "3333"}};
    RegisterCopyGroup g;
    g.group = "D";
    g.startElement = "D1";
    g.items.assign(5, {1, 0, "D10", "D"});
    doc.m_registerCopyGroups.assign(3, g);
}

inline QByteArray Write(const CZR24TextDoc& doc)
{
    QByteArray out;
    AddressContext ctx;
    ctx.table = &doc.m_addressTable;
    WriteProjectFile(doc, ctx, 1, out);
    return out;
}

// What a process used so far: CPU time in microseconds and minor page faults.
struct Usage {
    long long cpuMicros = 0;
    long long faults = 0;

    static Usage Now()
    {
        rusage u {};
        getrusage(RUSAGE_SELF, &u);
        const auto micros = [](const timeval& t) { return (long long)t.tv_sec * 1000000 + t.tv_usec; };
        return {micros(u.ru_utime) + micros(u.ru_stime), u.ru_minflt};
    }
    Usage operator-(const Usage& o) const { return {cpuMicros - o.cpuMicros, faults - o.faults}; }
};

// A memory figure of the process in KB, by its name in /proc/self/status
// ("VmRSS" resident, "VmHWM" its peak); 0 when unknown.
inline long long StatusKb(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = field + ':';
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').front().toLongLong();
    return 0;
}

// The process's resident memory in KB (VmRSS), 0 when unknown.
inline long long ResidentKb()
{
    return StatusKb("VmRSS");
}

// Runs this benchmark binary again with `arguments` and returns the numbers
// its one output line holds ("name=value" separated by blanks); empty when
// the run failed.
inline std::map<QString, double> RunFresh(const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, arguments);
    std::map<QString, double> values;
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return values;
    const QStringList fields = QString::fromUtf8(child.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    for (const QString& f : fields) {
        const int eq = int(f.indexOf(QLatin1Char('=')));
        if (eq > 0)
            values[f.left(eq)] = f.mid(eq + 1).toDouble();
    }
    return values;
}

} // namespace largeproject
