// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

#include "animation/pace.h"
#include "scene/announcer.h"
#include "scene/model.h"

namespace web {

// The program's side of the page: hands the page's view the scene description and every
// element's state in CSS pixels, and tells it of every write and of the run's hold. With
// `logWrites` each write is also printed to the console, one line each
// ("Image3(0).Left=9840"), for the tests. What the lesson says of its writes goes to the
// page's live region. The page's hold and step controls reach the pace through it.
class Bridge
{
public:
    Bridge(scene::Form& form, animation::Pace& pace, bool logWrites);
    ~Bridge();
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    // Shows the lesson with the keyboard focus on the first control of the focus order.
    void show();
    // Takes the lesson off the page for good.
    void end();

private:
    scene::Form& form_;
    scene::Announcer announcer_;
    animation::Pace& pace_;
    bool logWrites_;
    bool ended_ = false;
};

} // namespace web
