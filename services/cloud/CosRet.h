/*
 * Carries the code and message of an operation; code 0 means success, and a derived result may
 * demand more.
 */
#pragma once
#include <string>
#include <utility>

// The outcome of one cloud-save operation.
class CosRet {
public:
    int code = 0;
    std::string msg;

    CosRet() = default;
    CosRet(int code, std::string msg) : code(code), msg(std::move(msg)) {}
    virtual ~CosRet() = default;
    virtual bool IsSuc() const { return code == 0; }
};
