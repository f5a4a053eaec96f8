// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "order.h"

#include <algorithm>
#include <list>
#include <vector>

namespace scene {

namespace {

// Sorts a scene's elements into a tab order and two paint orders, and settles where the focus
// goes. The sorted lists are kept per scene and looked up through current(), so a form passed in
// here must be one of the scene being played, or its ids would not match. The focus functions rely
// on at least one element having a tab rank above 0.
struct Orders {
    const Scene* of;
    std::vector<int> focus, window, scene;
    explicit Orders(const Scene& s) : of(&s)
    {
        const auto& elements = s.elements;
        for (int id = 0; id < int(elements.size()); ++id) {
            const ElementInfo& e = elements[std::size_t(id)];
            if (e.tab > 0)
                focus.push_back(id);
            // Windowed controls go into neither paint list.
            if (!isWindowed(e.kind))
                (e.container == Container::Window ? window : scene).push_back(id);
        }
        std::sort(focus.begin(), focus.end(), [&](int a, int b) {
            return elements[std::size_t(a)].tab < elements[std::size_t(b)].tab;
        });
        // The description ranks 0 in front; painting starts at the back.
        const auto backToFront = [&](int a, int b) {
            return elements[std::size_t(a)].stack > elements[std::size_t(b)].stack;
        };
        std::sort(window.begin(), window.end(), backToFront);
        std::sort(scene.begin(), scene.end(), backToFront);
    }
};

// Worked out once for each scene played; a scene lives as long as the program.
const Orders& orders()
{
    // A list, because adding a scene leaves earlier entries where they are, and the spans handed
    // out point into them.
    static std::list<Orders> known;
    const Scene& s = current();
    for (const Orders& o : known)
        if (o.of == &s)
            return o;
    return known.emplace_back(s);
}

bool canTake(const Form& form, int id, int going)
{
    // Refused whatever its state says; kNoElement matches no id and so rules nothing out.
    if (id == going)
        return false;
    const State& s = form.state(id);
    return s.visible && s.enabled;
}

} // namespace

std::span<const int> focusOrder() { return orders().focus; }

std::span<const int> paintOrder(Container c)
{
    return c == Container::SceneBox ? orders().scene : orders().window;
}

int focusAfterLosing(const Form& form, int going)
{
    // When the first control is itself the one going, canTake turns it down and the scene box is
    // tried next.
    const int first = focusOrder().front();
    if (canTake(form, first, going))
        return first;
    if (canTake(form, form.gamen.id(), going))
        return form.gamen.id();
    return kNoElement;
}

bool takesWaitingFocus(int element) { return element == focusOrder().front(); }

} // namespace scene
