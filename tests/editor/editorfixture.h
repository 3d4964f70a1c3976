#pragma once
// The running application with its editor made by File New for the shipped
// "ModbusRTU" device, and small helpers to drive the canvas as a user does.
#include "app/cmainframe.h"
#include "app/czr24textapp.h"
#include "editor/cpanectrl.h"
#include "editor/czr24textview.h"
#include "model/czr24textdoc.h"
#include "platform/ui/filedialog.h"
#include "res/commandtable.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

// Answers every file dialog with `path` (empty: Cancel).
class ScriptedFileDialog : public platform::IFileDialogSink {
public:
    QString Run(const platform::FileDialogRequest& r, QWidget*) override
    {
        requests.push_back(r);
        return path;
    }
    QString path;
    std::vector<platform::FileDialogRequest> requests;
};

struct EditorFixture : testing::Test {
    void SetUp() override
    {
        g_bShowGrid = 1;
        platform::SetFileDialogSink(&files);
        app = std::make_unique<CZR24TextApp>();
        ASSERT_TRUE(app->InitInstance({QStringLiteral("vx4600")}));
        frame = app->GetMainFrame();
        frame->m_strProgramFolder = QStringLiteral(VX_TEST_BIN_DIR "/");
        view = app->GetView();
        doc = app->GetDocument();
    }
    void TearDown() override
    {
        app.reset();
        platform::SetFileDialogSink(nullptr);
    }

    // The device as its selection leaves it, then File New.
    void NewProject()
    {
        const QString file = frame->m_strProgramFolder + QStringLiteral("Device/ModbusRTUCommunication.add");
        ASSERT_TRUE(doc->ReadDeviceHeader(file));
        ASSERT_EQ(doc->ReadAddressTable(file), 0);
        doc->m_strDeviceName = "ModbusRTU";
        doc->m_bDeviceChosen = 1;
        view->m_bAskDevice = 0;
        ASSERT_TRUE(Run(res::ID_FILE_NEW));
        canvas = view->GetCanvas();
        ASSERT_NE(canvas, nullptr);
        canvas->grab(); // one paint: the press hit test uses its rectangle
    }

    // Answers the next device selection dialog: chooses `device` and OK, or
    // Cancel when `device` is empty.
    void AnswerDeviceDialog(const QString& device)
    {
        QTimer::singleShot(0, [device] {
            QWidget* dlg = QApplication::activeModalWidget();
            ASSERT_NE(dlg, nullptr);
            if (!device.isEmpty()) {
                auto* box = dlg->findChild<QComboBox*>(QStringLiteral("1116"));
                ASSERT_NE(box, nullptr);
                box->setCurrentIndex(box->findText(device));
                emit box->activated(box->currentIndex());
            }
            dlg->findChild<QPushButton*>(device.isEmpty() ? QStringLiteral("2") : QStringLiteral("1"))->click();
        });
    }

    bool Run(int id) { return frame->Commands().Execute(id); }
    bool Enabled(int id) { return frame->Commands().Query(id).m_bEnabled; }

    // Chooses the tool of command `id` and clicks the canvas at `p`; the new
    // element (last of the working list).
    CPanelElement* Place(int id, QPoint p)
    {
        Run(id);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, p);
        return doc->GetElementList().empty() ? nullptr : doc->GetElementList().back().element.get();
    }
    void Click(QPoint p) { QTest::mouseClick(canvas, Qt::LeftButton, {}, p); }

    ScriptedFileDialog files;
    std::unique_ptr<CZR24TextApp> app;
    CMainFrame* frame = nullptr;
    CZR24TextView* view = nullptr;
    CZR24TextDoc* doc = nullptr;
    CPaneCtrl* canvas = nullptr;
};
