#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"

// The six image lists of the one-way and two-state operations, and what each state does to them.
struct ImageLists {
    using List = std::vector<engine::Ref<engine::Image>>;
    enum class Column { Restore, Forward, Back };

    // In the order hide, show, visible, invisible, take-touches, stop-taking-touches.
    static void Apply(Column column, const List& hide, const List& show, const List& visible, const List& invisible,
                      const List& rayCastTrue, const List& rayCastFalse);
};
