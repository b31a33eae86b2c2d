#pragma once
// Rules on what the templates draw: a tap area (an image without a sprite) stays invisible, and no
// image is drawn as a plain coloured box.
#include <set>
#include <string>
#include <vector>

#include "tests/game/ContentRules.h"

namespace picture_rules {

// No operation or lock (m_ShowImages, m_VisiableImages) and no field the code shows (fieldsShownByCode,
// "Class.m_Field", held by that class or one derived from it) makes an image without a sprite visible:
// it would appear as an opaque box.
std::vector<std::string> CheckTapAreasStayHidden(const content_rules::Content& content, const content_rules::IsA& isA,
                                                 const std::set<std::string>& fieldsShownByCode);

// An image without a sprite that is drawn (alpha above 0) is a flat box; only dark dims are meant to be.
// Paths (as "Template/Child") in spriteAtRunTime are images whose sprite the code sets.
std::vector<std::string> CheckNoFlatBoxes(const content_rules::Content& content,
                                          const std::set<std::string>& spriteAtRunTime);

// The UI root's children are drawn in order; dialogs dim what lies beneath them from the layers in
// dimmedLayers (paths such as "UIRoot/WindowMid"). A child drawn after the first of those layers that
// draws anything lies bright above a dialog's dim, unless it is one of meantAbove (the loading cover,
// the toast). Each dialog's dim (a full-screen dark image of a window template) covers the reference
// screen.
std::vector<std::string> CheckDims(const content_rules::Content& content, const std::string& rootTemplate,
                                   const std::set<std::string>& dimmedLayers, const std::set<std::string>& meantAbove);

// A hint row's picture (TipConfig PicName) shows the hint: it is drawn for hints, not a picture a
// template shows in a room or lock.
std::vector<std::string> CheckHintPicturesAreTheirOwn(const content_rules::Content& content);

}  // namespace picture_rules
