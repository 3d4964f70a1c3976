#pragma once
#include "compilertestutil.h"
#include "download/simulation.h"
#include "fixtures/controllerfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <vector>

// A simulation of a TestProject against the libmodbus controller, with the
// windows' hooks recorded.
struct SimHarness {
    ControllerFixture controller{1, 512, 512};
    TestProject project;
    CSimulation sim{project.doc};
    int repaints = 0;
    std::vector<int> posted; // button commands handed to the dialog

    SimHarness()
    {
        sim.repaint = [this] { ++repaints; };
        sim.postCommand = [this](int command) { posted.push_back(command); };
    }
    SimLinkSettings Link() const
    {
        SimLinkSettings s;
        s.port = controller.PortPath();
        return s;
    }
    bool Start(int currentScreen = 1)
    {
        project.doc.m_nCurrentScreen = currentScreen;
        if (const ScreenRecord* s = project.doc.FindScreen(currentScreen))
            project.doc.SetElementList(s->elements);
        return sim.Start(ModbusPlugin(), Link());
    }
    // Runs the event loop until `done` or `ms` have passed.
    static bool WaitFor(const std::function<bool()>& done, int ms = 3000)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    // `n` ticks of timer 1, each waiting for its cycle's replies.
    bool Cycles(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            const int before = sim.CyclesApplied();
            sim.OnTimer(CSimulation::kTimerId);
            if (!WaitFor([&] { return sim.CyclesApplied() > before; }))
                return false;
        }
        return true;
    }
    // Waits until the jobs handed to the link so far have run: one more cycle.
    bool Drain() { return Cycles(1); }
};
