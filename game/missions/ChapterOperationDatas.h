/*
 * Wraps a list of operation references in a reflected record, so that a step's operations can be
 * set as data.
 */
#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/template/TypeRegistry.h"
#include "game/puzzles/OperationBase.h"

// The operations of one chapter step.
struct ChapterOperationDatas {
    std::vector<engine::Ref<OperationBase>> m_ChapterOperationDatas;

    static void Reflect(engine::TypeBuilder<ChapterOperationDatas>& t);
};
