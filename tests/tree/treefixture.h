#pragma once
// A frame with its tree and view over a document, screens made to order, and
// scripted answers for the modal dialogs and file dialogs they open.
#include "app/ccjtreectrl.h"
#include "app/cmainframe.h"
#include "common/messagerecorder.h"
#include "common/nextdialog.h"
#include "editor/czr24textview.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"
#include "platform/gbk.h"
#include "platform/ui/filedialog.h"
#include "res/stringtable.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace treetest {

// Answers file dialogs with queued paths ("" cancels) and records the requests.
class ScriptedFileDialog : public platform::IFileDialogSink {
public:
    ScriptedFileDialog() { platform::SetFileDialogSink(this); }
    ~ScriptedFileDialog() override { platform::SetFileDialogSink(nullptr); }
    QString Run(const platform::FileDialogRequest& request, QWidget*) override
    {
        requests.push_back(request);
        if (paths.empty())
            return QString();
        const QString p = paths.front();
        paths.pop_front();
        return p;
    }
    std::deque<QString> paths;
    std::vector<platform::FileDialogRequest> requests;
};

inline void SetEdit(QDialog* dlg, const char* id, const QString& text)
{
    dlg->findChild<QLineEdit*>(QString::fromLatin1(id))->setText(text);
}

inline void ClickOk(QDialog* dlg)
{
    dlg->findChild<QPushButton*>(QStringLiteral("1"))->click();
}

inline QByteArray Gbk(const char* utf8)
{
    return platform::ToGbk(QString::fromUtf8(utf8));
}

// A static text element with `text` at (x, y).
inline ElementRef Text(const QByteArray& text, int x = 0, int y = 0)
{
    auto e = std::make_shared<CTextElement>(false);
    e->SetText(text);
    e->SetPos(x, y);
    return {kText, e};
}

struct Editor : testing::Test {
    void SetUp() override
    {
        frame = std::make_unique<CMainFrame>(&doc);
        frame->OnCreate();
        view = new CZR24TextView(&doc, frame.get());
        frame->SetActiveView(view);
        frame->m_strProgramFolder = QStringLiteral(VX_TEST_BIN_DIR "/");
        tree = &frame->GetWorkspaceTree();
        tree->RebuildScreenItems(doc);
    }

    // Screens numbered `numbers`, created in that order and linked into the
    // ring as the new-screen dialog does; the first is current.
    void MakeScreens(std::initializer_list<int> numbers)
    {
        doc.m_screens.clear();
        doc.m_elements.clear();
        for (int n : numbers)
            doc.AddScreen(n, doc.DefaultScreenName(n));
        doc.m_nCurrentScreen = *numbers.begin();
        tree->RebuildScreenItems(doc);
    }

    // Makes screen `n` current through the tree, as a click does.
    void Select(int n)
    {
        tree->SelectItem(tree->ScreenItem(n));
        frame->OnTreeSelChanged();
    }

    // Screen numbers of the tree's screen items, top to bottom.
    std::vector<int> TreeNumbers() const
    {
        std::vector<int> numbers;
        QTreeWidgetItem* root = tree->ScreensRoot();
        for (int i = 0; i < root->childCount(); ++i)
            numbers.push_back(CCJTreeCtrl::GetItemData(root->child(i)) - 9);
        return numbers;
    }

    int Up(int n) { return doc.FindScreen(n)->upScreen; }
    int Down(int n) { return doc.FindScreen(n)->downScreen; }

    CZR24TextDoc doc;
    std::unique_ptr<CMainFrame> frame;
    CZR24TextView* view = nullptr;
    CCJTreeCtrl* tree = nullptr;
    MessageRecorder& messages = MessageRecorder::Instance();
};

} // namespace treetest
