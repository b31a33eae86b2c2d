#pragma once

// A load that a frame-stepped task waits on while MoveNext answers true:
//     engine::While loading{[op] { return op->MoveNext(); }};
//     co_await loading;
class LoadOperationBase {
public:
    virtual ~LoadOperationBase() = default;
    virtual float Current() { return GetPrograss(); }
    virtual bool MoveNext() { return !IsDown(); }
    virtual void Reset() {}
    virtual bool IsDown() = 0;
    virtual float GetPrograss() = 0;
};
