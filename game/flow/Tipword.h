/*
 * Fills one hint from a JSON object after checking that the value is one; the keys read are
 * spelled exactly like the members they fill.
 */
#pragma once
#include <string>

#include "foundation/core/JsonUtil.h"

// One hint's text in the three hint languages.
struct Tipword {
    std::string ID;
    std::string TextCN;
    std::string TextEN;
    std::string TextJP;
};

inline void from_json(const Kestrel::Core::JsonUtil::Json& j, Tipword& r) {
    using Kestrel::Core::JsonUtil;
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "ID", r.ID);
    JsonUtil::Read(j, "TextCN", r.TextCN);
    JsonUtil::Read(j, "TextEN", r.TextEN);
    JsonUtil::Read(j, "TextJP", r.TextJP);
}
