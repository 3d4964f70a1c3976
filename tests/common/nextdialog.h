#pragma once
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

// Runs `act` on the modal dialog that the next exec() shows, then closes it
// where it is still open, so that no test is left blocked.
inline void OnNextDialog(std::function<void(QDialog*)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        act(dlg);
        if (dlg->isVisible())
            dlg->reject();
    });
}
