/*
 * Stands in for the frame, the view and the property pages so that device code can run without
 * them, with real files underneath. Calls to the address pages and the table refresh append to one
 * shared list, which lets a test check their order across pages, while the screen page, status
 * panes and table mode keep just the last value given. Whether the pages can be reached at all
 * depends on the canvas flag, which starts out false.
 */
#pragma once
// A device host over a document of its own and a program folder in a
// temporary directory (the user's folder is the test case's own), recording what the dialogs ask of the frame, the view
// and the pages.
#include "devices/devicehost.h"
#include "devices/ipagebinding.h"
#include "model/czr24textdoc.h"
#include "model/datafolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

class RecordingPage : public IAddressPage {
public:
    RecordingPage(QStringList& log, QString name) : m_log(log), m_name(std::move(name)) {}
    void ResetAddressCombos(int width) override { m_log << QString("%1.Reset(%2)").arg(m_name).arg(width); }
    void LoadAddressCombos() override { m_log << m_name + ".Load"; }
    void EnableStationControls(bool enable) override
    {
        m_log << QString("%1.EnableStation(%2)").arg(m_name).arg(enable);
    }

private:
    QStringList& m_log;
    QString m_name;
};

class RecordingScreenPage : public IScreenPortPage {
public:
    void SetPort(int p) override { port = p; }
    // Stays -1 until a port is set.
    int port = -1;
};

class RecordingPages : public IPageBinding {
public:
    explicit RecordingPages(QStringList& log)
    {
        for (const char* name : {"FunctionKey", "BarGraph", "DynamicText", "IndicatorLamp", "Register", "TrendChart"})
            m_pages.push_back(std::make_unique<RecordingPage>(log, name));
    }
    // The kind is used as an index without a check, so the names in the constructor must follow
    // the order of the enumeration's values.
    IAddressPage* AddressPage(AddressPageKind kind) override { return m_pages[kind].get(); }
    IScreenPortPage* ScreenPage() override { return &screenPage; }
    RecordingScreenPage screenPage;

private:
    std::vector<std::unique_ptr<RecordingPage>> m_pages;
};

class DeviceTestHost : public IDeviceHost {
public:
    DeviceTestHost() : pages(log)
    {
        for (const char* sub : {"Device", "Protocol", "PreSetDText", "PreSetReg"})
            QDir(dir.path()).mkpath(sub);
    }

    CZR24TextDoc& Document() override { return doc; }
    // The path must end in a separator because Put joins the relative name straight onto it; a
    // test that sets programFolder supplies its own.
    QString ProgramFolder() const override { return programFolder.isEmpty() ? dir.path() + "/" : programFolder; }
    void SetStatusPaneText(int pane, const QString& text) override { panes[pane] = text; }
    void SetAddressTableMode(int mode) override { addressTableMode = mode; }
    bool HasCanvas() const override { return canvas; }
    // Reads the flag at the moment of the call, so the log also shows whether it was set before
    // the refresh.
    void OnAddressTableChanged() override { log << QString("Refresh(changed=%1)").arg(doc.m_bDeviceChanged); }
    IPageBinding* Pages() override { return canvas ? &pages : nullptr; }

    // Writes `bytes` to the program folder's or the user's file `relative`.
    void Put(const QString& relative, const QByteArray& bytes) { Write(ProgramFolder() + relative, bytes); }
    void PutUser(const QString& relative, const QByteArray& bytes) { Write(UserFolder() + relative, bytes); }
    // A failed ASSERT_TRUE leaves this function alone: the failure is recorded, but the calling
    // test runs on.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    QString programFolder; // when set, the program folder instead of dir
    CZR24TextDoc doc;
    // Declared before pages, which hold a reference to it, so it outlives them.
    QStringList log;
    RecordingPages pages;
    QString panes[3] = {"", "old device", "old protocol"};
    int addressTableMode = 0;
    bool canvas = false;
};
