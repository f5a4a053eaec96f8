// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// Fixtures shared by the tests: a runtime with a scripted clock, and a recorder of every
// element write in the form "Image3(0).Left=9840".

#include "desktop/formview.h"
#include "lesson/lesson.h"
#include "scene/model.h"
#include "scene/runtime.h"

#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <string>

// The model's texts are UTF-8 std::strings; QCOMPARE shows them as they are.
template <> inline char* QTest::toString(const std::string& s) { return qstrdup(s.c_str()); }

namespace testing {

// A clock that moves only when events are processed: each processEvents call advances it
// by `stepMs` (or by the whole wait when `sleeps` is set, as a sleeping event loop would),
// then runs `onEvents` as if a window event had arrived.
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
    void processEvents(std::uint32_t maxWaitMs) override
    {
        ++processed;
        now += sleeps ? maxWaitMs : stepMs;
        if (onEvents)
            onEvents();
    }
    void end() override { ended = true; }
    bool ending() const override { return ended; }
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
