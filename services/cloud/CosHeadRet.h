/*
 * Adds the finding of an existence check to the plain result, so a missing object can be told from
 * a failed check; success needs both code 0 and HasData.
 */
#pragma once
#include "services/cloud/CosRet.h"

// The outcome of an existence check.
class CosHeadRet : public CosRet {
public:
    enum class Type { HasData = 0, NoData = 1, Error = 2 };

    int statusCode = 0;
    int errorCode = 0;
    Type type = Type::Error;

    CosHeadRet() = default;
    CosHeadRet(Type type, int statusCode, int errorCode, int code, std::string msg = {})
        : CosRet(code, std::move(msg)), statusCode(statusCode), errorCode(errorCode), type(type) {}
    bool IsSuc() const override { return code == 0 && type == Type::HasData; }
};
