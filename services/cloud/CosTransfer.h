#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/cloud/CosArgs.h"
#include "services/cloud/CosHeadRet.h"
#include "services/cloud/CosRet.h"
#include "services/cloud/CosXmlClient.h"

// The three transfers after a successful exchange. Each maps its outcome to a result, logs it, and
// hands the result to the caller through the main-thread queue.
class CosGetData {
public:
    static void Run(const CosXmlClient& client, std::shared_ptr<CosArgs> args, std::function<void(const CosRet&)> done);
    static CosRet Map(const CosXmlResult& result);
};

class CosHeadData {
public:
    static void Run(const CosXmlClient& client, std::shared_ptr<CosArgs> args, std::function<void(const CosHeadRet&)> done);
    static CosHeadRet Map(const CosXmlResult& result);
};

class CosPutData {
public:
    static void Run(const CosXmlClient& client, std::shared_ptr<CosArgs> args, std::function<void(const CosRet&)> done);
    // An unsuccessful callback answers an existence-check result, as the store's client does.
    static std::shared_ptr<CosRet> Map(const CosXmlResult& result);
};

// A transfer's progress line, "progress = {0:##.##}%": the percentage with at most two decimals,
// no trailing zeros and no leading zero (nothing at all for 0).
std::string ProgressLine(uint64_t complete, uint64_t total);

// The progress lines of one transfer under its tag: a line for each new value the transfer
// reports (none before its first byte or while its size is unknown), and the whole once at the end.
class CosProgressLog {
public:
    explicit CosProgressLog(const char* tag) : m_tag(tag) {}
    void Step(uint64_t complete, uint64_t total);
    void Finish(uint64_t size);

private:
    void Write(const std::string& line);
    const char* m_tag;
    std::string m_last;
};

// The operation's own credential.
CosCredential CredentialOf(const CosArgs& args);
