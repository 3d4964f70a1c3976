#pragma once
// The whole project at one moment, to show what an operation changed of it:
// the bytes a save writes (screens, elements, alarms, buttons, copies, users,
// settings) and what the file leaves out (the element objects of every list,
// the device's keys and address table, the compiled alarms, the presets, the
// modified flag and the path). ExpectSameProject compares field by field, so
// that a failure names what changed.
#include "model/cpanelelement.h"
#include "model/czr24textdoc.h"
#include "model/projectfile.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

struct ProjectSnapshot {
    int writeError = 0;
    QByteArray file;
    int current = 0;
    std::vector<std::vector<const CPanelElement*>> screens; // in list order
    std::vector<const CPanelElement*> working;
    std::vector<int> selected; // of the working list
    std::string device;        // name, library and keys
    std::string addressTable;
    std::string alarms; // the compiled records
    size_t presets = 0;
    int dirty = 0;
    std::string path;

    static ProjectSnapshot Of(const CZR24TextDoc& doc)
    {
        ProjectSnapshot s;
        s.writeError = WriteProjectFile(doc, AddressContext{}, 1, s.file);
        s.current = doc.m_nCurrentScreen;
        for (const ScreenRecord& screen : doc.m_screens) {
            s.screens.emplace_back();
            for (const ElementRef& r : screen.elements)
                s.screens.back().push_back(r.element.get());
        }
        for (const ElementRef& r : doc.m_elements) {
            s.working.push_back(r.element.get());
            s.selected.push_back(r.element ? r.element->m_bSelected : -1);
        }
        using std::to_string;
        s.device = doc.m_strDeviceName.toStdString() + '|' + doc.m_strDllName.toStdString() + '|' +
                   to_string(doc.m_bCanEdit) + '|' + to_string(doc.m_nCommBufferLength) + '|' +
                   to_string(doc.m_bHighWordFirst);
        for (const ElementGroup& g : doc.m_addressTable) {
            s.addressTable += g.name.toStdString() + ' ' + to_string(g.coilFlag) + ' ' + to_string(g.width) + ' ' +
                              to_string(g.interval) + ':';
            for (const AddressElement& e : g.elements)
                s.addressTable += ' ' + e.name.toStdString() + '@' + to_string(e.address) + '.' + to_string(e.bit);
            s.addressTable += '\n';
        }
        for (const AlarmDownloadRecord& r : doc.m_alarmRecords) {
            for (int v : {r.startAddress, r.station, r.count, r.startBit, r.port, r.coilFlag, r.groupIndex})
                s.alarms += to_string(v) + ' ';
            for (const QByteArray& t : r.texts)
                s.alarms += ':' + t.toStdString();
            s.alarms += '\n';
        }
        s.presets = doc.m_presetDynTexts.size() + doc.m_presetRegisters.size();
        s.dirty = doc.m_bDirty;
        s.path = doc.m_strProjectPath.toStdString();
        return s;
    }

    // The first offset at which the written files differ, -1 when they are equal.
    static qsizetype FirstDifference(const QByteArray& a, const QByteArray& b)
    {
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i)
            if (a[i] != b[i])
                return i;
        return a.size() == b.size() ? -1 : n;
    }
};

inline void ExpectSameProject(const ProjectSnapshot& now, const ProjectSnapshot& before)
{
    EXPECT_EQ(now.writeError, before.writeError);
    EXPECT_EQ(ProjectSnapshot::FirstDifference(now.file, before.file), -1)
        << "the written project changed from this byte on";
    EXPECT_EQ(now.current, before.current);
    EXPECT_EQ(now.screens, before.screens);
    EXPECT_EQ(now.working, before.working);
    EXPECT_EQ(now.selected, before.selected);
    EXPECT_EQ(now.device, before.device);
    EXPECT_EQ(now.addressTable, before.addressTable);
    EXPECT_EQ(now.alarms, before.alarms);
    EXPECT_EQ(now.presets, before.presets);
    EXPECT_EQ(now.dirty, before.dirty);
    EXPECT_EQ(now.path, before.path);
}
