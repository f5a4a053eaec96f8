// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// Fixtures shared by the tests: a runtime with a scripted clock, and a recorder of every
// element write in the form "Image3(0).Left=9840".

#include "animation/task.h"
#include "desktop/formview.h"
#include "lesson/lesson.h"
#include "scene/announcer.h"
#include "scene/model.h"
#include "scene/runtime.h"

#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <string>
#include <utility>

// Skips the test function as QSKIP does, saying why. Where everything a test needs was
// promised to be installed (TENT_NO_SKIP, which ./bootstrap.sh test sets), a skip would hide
// a missing install step, so the test fails instead.
#define TENT_SKIP(reason)                                                                          \
    do {                                                                                           \
        const QString why_ = (reason);                                                             \
        if (!qEnvironmentVariableIsEmpty("TENT_NO_SKIP"))                                          \
            QFAIL(qPrintable(QStringLiteral("not skipped, as everything should be installed "      \
                                            "here: ") +                                            \
                             why_));                                                               \
        QSKIP(qPrintable(why_));                                                                   \
    } while (false)

// The model's texts are UTF-8 std::strings; QCOMPARE shows them as they are.
template <> inline char* QTest::toString(const std::string& s) { return qstrdup(s.c_str()); }

namespace testing {

// A clock that moves only when the event loop runs: a run suspended in a step pause is
// resumed at once, the clock advanced by `stepMs` (or by the whole wait when `sleeps` is
// set, as a sleeping event loop would), after `onEvents` has run as if a window event had
// arrived. The resumes are played one after another inside the first, so a click on a run
// button returns when the run has ended (or is held, or the program ended with it
// suspended).
class ScriptedRuntime final : public scene::Runtime
{
public:
    std::uint32_t now = 0;
    std::uint32_t stepMs = 1;
    bool sleeps = true;
    int processed = 0;
    bool ended = false;
    std::function<void()> onEvents;

    std::uint32_t tickCount() override { return now; }
    void resumeAfter(std::uint32_t ms, coro::coroutine_handle<> run) override
    {
        pending_ = run;
        waitMs_ = ms;
        if (playing_)
            return;
        playing_ = true;
        while (pending_) {
            ++processed;
            now += sleeps ? waitMs_ : stepMs;
            if (onEvents)
                onEvents(); // may hold the run, or step it on itself
            if (auto next = std::exchange(pending_, {}))
                next.resume();
        }
        playing_ = false;
    }
    void cancelResume() override { pending_ = {}; }
    // Whether a suspended run waits for the clock (a held one does not).
    bool resumePending() const { return bool(pending_); }
    void end() override { ended = true; }
    bool ending() const override { return ended; }

    // Plays a piece of a run to its end on this clock and gives what it gave.
    template <class T> T play(animation::Task<T> task)
    {
        task.start();
        if (!task.done())
            qFatal("the piece of the run did not end on the scripted clock");
        return task.result();
    }

private:
    coro::coroutine_handle<> pending_;
    std::uint32_t waitMs_ = 0;
    bool playing_ = false;
};

// The lesson's handlers on a form, after Load, driven by a scripted clock.
struct ScriptedLesson {
    scene::Form form;
    ScriptedRuntime runtime;
    lesson::Lesson handlers{form, runtime};
    ScriptedLesson() { form.Load(); }
};

// The same shown in the real window, on the offscreen platform.
struct ScriptedWindow {
    scene::Form form;
    ScriptedRuntime runtime;
    lesson::Lesson lesson{form, runtime};
    scene::FormView view{form};
    ScriptedWindow()
    {
        form.Load();
        view.show();
    }
    QWidget* widget(const scene::Element& e) const { return view.widget(e.id()); }
};

// A lesson of a scene on the scripted clock, after Load, and what a screen reader is told
// of it, one utterance an entry.
struct HeardLesson {
    scene::Form form;
    ScriptedRuntime runtime;
    lesson::Lesson lesson{form, runtime};
    scene::Announcer announcer{form};
    QStringList heard;
    explicit HeardLesson(const scene::Scene& scene);
};

QString nameOf(int element);
QString describe(const scene::Form& form, const scene::Write& w);

// Records the writes made to a form while it lives; passes them on to the listener it
// replaced, so a view keeps following.
class Recorder
{
public:
    explicit Recorder(scene::Form& form);
    ~Recorder();
    QStringList writes;
    // Writes of one element only, e.g. "Line1(2)", without the element's name.
    QStringList of(const QString& element) const;

private:
    scene::Form& form_;
    scene::Listener passOn_;
};

} // namespace testing
