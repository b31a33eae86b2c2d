/*
 * Puts six lists of images into one of three states, skipping null entries. Forward and Restore
 * push each list the same way and differ only in the Extension calls used for the hide and show
 * lists. Back reverses what Forward does to every list.
 */
#include "game/puzzles/ImageLists.h"

#include "game/ui/Extension.h"

namespace {
template <class F>
void Each(const ImageLists::List& images, F f) {
    for (const auto& image : images)
        if (image) f(image.get());
}
}  // namespace

void ImageLists::Apply(Column column, const List& hide, const List& show, const List& visible, const List& invisible,
                       const List& rayCastTrue, const List& rayCastFalse) {
    switch (column) {
        case Column::Restore:
            Each(hide, [](engine::Image* i) { Extension::InVisiable(i); });
            Each(show, [](engine::Image* i) { Extension::Visiable(i); });
            break;
        case Column::Forward:
            Each(hide, [](engine::Image* i) { Extension::Hide(i); });
            Each(show, [](engine::Image* i) { Extension::Show(i); });
            break;
        case Column::Back:
            Each(hide, [](engine::Image* i) { Extension::Show(i); });
            Each(show, [](engine::Image* i) { Extension::Hide(i); });
            break;
    }
    // Restore counts as not back, so it treats the four lists below just as Forward does.
    const bool back = column == Column::Back;
    Each(visible, [back](engine::Image* i) { back ? Extension::InVisiable(i) : Extension::Visiable(i); });
    Each(invisible, [back](engine::Image* i) { back ? Extension::Visiable(i) : Extension::InVisiable(i); });
    Each(rayCastTrue, [back](engine::Image* i) { i->raycastTarget = !back; });
    // This runs after rayCastTrue, so an image in both lists ends up not taking touches after
    // Forward and taking them after Back.
    Each(rayCastFalse, [back](engine::Image* i) { i->raycastTarget = back; });
}
