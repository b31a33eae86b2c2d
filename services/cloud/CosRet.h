#pragma once
#include <cstdint>
#include <string>

// The result of a cloud-store exchange: code 0 is success.
class CosRet {
public:
    int32_t code = 0;
    std::string msg;
    CosRet() = default;
    CosRet(int32_t c, std::string m) : code(c), msg(std::move(m)) {}
    virtual ~CosRet() = default;
    virtual bool IsSuc() const { return code == 0; }
};
