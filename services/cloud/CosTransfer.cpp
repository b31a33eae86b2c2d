/*
 * Runs a download, an existence check or an upload with the keys already in args. Each Run gives
 * the client an ended callback that logs by result kind, queues an analytics report for errors,
 * and sends what Map made of the result to done through the main-thread queue. An upload whose
 * file cannot be read takes the same queue without reaching the client. Downloads and uploads also
 * share one CosProgressLog between the progress and ended callbacks, which keeps it alive for the
 * whole transfer.
 */
#include "services/cloud/CosTransfer.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/MainThreadQueue.h"
#include "foundation/core/FileUtil.h"
#include "foundation/core/Log.h"
#include "services/analytics/CosAnalytics.h"

namespace {

std::string ClientMessage(const CosXmlResult& r) {
    return "code:" + std::to_string(r.clientCode) + "  msg:" + r.message;
}
// The store's error word is preferred; without one the HTTP status takes its place, so a bare
// refusal reads "code:403  msg:...".
std::string ServerMessage(const CosXmlResult& r) {
    return "code:" + (r.errorCode.empty() ? std::to_string(r.httpStatus) : r.errorCode) + "  msg:" + r.message;
}

// The result moves into the queued task, so it outlives the client callback that produced it. An
// empty done is accepted and skipped.
template <class R>
void Post(std::function<void(const R&)> done, R result) {
    engine::MainThreadQueue::Enqueue([done = std::move(done), result = std::move(result)] {
        if (done) done(result);
    });
}

// Key and message are captured by value because the report runs after the calling callback may
// have returned.
void Exc(const std::string& key, const std::string& message) {
    engine::MainThreadQueue::Enqueue([key, message] { CosAnalytics::CosExc(key, message); });
}

}  // namespace

CosCredential CredentialOf(const CosArgs& args) {
    return CosCredential{args.secretid, args.secretkey, args.token, args.start_time, args.expire_time};
}

CosRet CosGetData::Map(const CosXmlResult& r) {
    switch (r.kind) {
        case CosXmlResult::Kind::Success:
            // A finished request with a bad status keeps that status as its code, for example 404,
            // and so stays distinct from the 0 of a success.
            return r.IsOk() ? CosRet(0, "") : CosRet(r.httpStatus, r.httpMessage);
        case CosXmlResult::Kind::ClientError: return CosRet(r.clientCode, r.message);
        // The store's error codes are words: the status stands for them, so a failure is never 0.
        case CosXmlResult::Kind::ServerError: return CosRet(r.httpStatus > 0 ? r.httpStatus : -1, r.message);
    }
    return CosRet(-1, r.message);
}

// Works in whole hundredths of a percent, so rounding happens once and the integer and decimal
// parts cannot disagree. 1 of 3 gives 3333 and "33.33", 1 of 8 gives 1250 and "12.5", and 1 of 200
// gives 50 and ".5".
std::string ProgressLine(uint64_t complete, uint64_t total) {
    // An empty transfer is whole once it has ended.
    double percent = total == 0 ? 100.0 : 100.0 * static_cast<double>(complete) / static_cast<double>(total);
    long long hundredths = std::llround(percent * 100.0);
    std::string text = hundredths >= 100 ? std::to_string(hundredths / 100) : "";
    int fraction = static_cast<int>(hundredths % 100);
    if (fraction != 0) {
        char digits[4];
        // The leading zero matters: 5 hundredths must print as ".05", not ".5".
        std::snprintf(digits, sizeof digits, "%02d", fraction);
        std::string decimals(digits);
        // One removal is enough, since a fraction of "00" has been left out by the test above.
        if (decimals.back() == '0') decimals.pop_back();
        text += "." + decimals;
    }
    return "progress = " + text + "%";
}

void CosProgressLog::Step(uint64_t complete, uint64_t total) {
    // ProgressLine reads a total of 0 as a finished transfer, so an unknown size has to be stopped
    // here or it would log 100% at the start.
    if (complete == 0 || total == 0) return;
    Write(ProgressLine(complete, total));
}

// Equal arguments give 100% for any size, 0 included.
void CosProgressLog::Finish(uint64_t size) { Write(ProgressLine(size, size)); }

void CosProgressLog::Write(const std::string& line) {
    // Many steps round to the same hundredth and would repeat a line. This also keeps Finish from
    // writing 100% again when the last step has already done so.
    if (line == m_last) return;
    m_last = line;
    Log::i(m_tag, line);
}

void CosGetData::Run(const CosXmlClient& client, std::shared_ptr<CosArgs> args, std::function<void(const CosRet&)> done) {
    // Folder and file name fall back to their defaults independently, so a caller may set just one
    // of them.
    std::string dir = args->savePathDir.empty() ? CosConst::downlocalDir() : args->savePathDir;
    std::string file = args->savedFileName.empty() ? CosConst::localFileName : args->savedFileName;
    Log::i("开始下载数据:" + args->bucket + "," + args->LoggedKey());
    Log::i(dir + "/" + file);
    auto progress = std::make_shared<CosProgressLog>("CosGetData");
    auto ended = [done, dir, file, progress](const CosXmlResult& r) {
        switch (r.kind) {
            case CosXmlResult::Kind::Success:
                if (r.IsOk()) {
                    std::error_code ec;
                    // The error_code form keeps a failed lookup from throwing inside the callback;
                    // the size then counts as 0.
                    uint64_t size = std::filesystem::file_size(dir + "/" + file, ec);
                    progress->Finish(ec ? 0 : size);
                    Log::i("Async GetObject OK " + r.description);
                    Log::i("下载数据成功");
                } else {
                    Log::i("未发现有可下载数据");
                }
                break;
            case CosXmlResult::Kind::ClientError:
                Log::i("GetData Error clientEx", ClientMessage(r));
                Exc("CosGet", ClientMessage(r));
                break;
            case CosXmlResult::Kind::ServerError:
                Log::i("GetData Error serverEx", ServerMessage(r));
                Exc("CosGet", ServerMessage(r));
                break;
        }
        // Map runs here, while r is still valid, and only its result crosses to the main thread.
        Post(done, Map(r));
    };
    client.GetObject({args->bucket, args->cosPath, args->LoggedKey()}, CredentialOf(*args), dir, file, ended,
                     [progress](uint64_t complete, uint64_t total) { progress->Step(complete, total); });
}

// A missing object is an answer rather than an error. 404 has to be tested under both kinds,
// because the client files a status under Success or ServerError by the reply's hasBody flag.
CosHeadRet CosHeadData::Map(const CosXmlResult& r) {
    using T = CosHeadRet::Type;
    switch (r.kind) {
        case CosXmlResult::Kind::Success:
            if (r.IsOk()) return CosHeadRet(T::HasData, r.httpStatus, 0, 0);
            if (r.httpStatus == 404) return CosHeadRet(T::NoData, 404, 0, -1, r.httpMessage);
            return CosHeadRet(T::Error, r.httpStatus, 0, -1, r.httpMessage);
        // No HTTP status exists for a client failure, so that argument is 0 and the client's own
        // code travels in the next one.
        case CosXmlResult::Kind::ClientError: return CosHeadRet(T::Error, 0, r.clientCode, -1, r.message);
        case CosXmlResult::Kind::ServerError:
            if (r.httpStatus == 404) return CosHeadRet(T::NoData, 404, 0, -1, r.message);
            return CosHeadRet(T::Error, r.httpStatus, 0, -1, r.message);
    }
    return CosHeadRet(T::Error, 0, -1, -1, r.message);
}

void CosHeadData::Run(const CosXmlClient& client, std::shared_ptr<CosArgs> args,
                      std::function<void(const CosHeadRet&)> done) {
    Log::i("开始查询数据");
    client.HeadObject({args->bucket, args->cosPath, args->LoggedKey()}, CredentialOf(*args), [done](const CosXmlResult& r) {
        switch (r.kind) {
            case CosXmlResult::Kind::Success:
                if (r.IsOk())
                    Log::i("Async HeadObject OK " + r.description);
                else
                    Log::i("查询数据失败");
                break;
            case CosXmlResult::Kind::ClientError:
                Log::e("Head Error clientEx", ClientMessage(r));
                Exc("CosHead", ClientMessage(r));
                break;
            case CosXmlResult::Kind::ServerError:
                // Finding nothing is a normal outcome of the check, so a 404 is logged as
                // information and sends no analytics report.
                if (r.httpStatus == 404) {
                    Log::i("未查询到数据");
                } else {
                    Log::e("Head Error serverEx", ServerMessage(r));
                    Exc("CosHead", ServerMessage(r));
                }
                break;
        }
        Post(done, Map(r));
    });
}

// Returns a pointer because the result may be a CosHeadRet, which a CosRet returned by value would
// cut down to its base part.
std::shared_ptr<CosRet> CosPutData::Map(const CosXmlResult& r) {
    switch (r.kind) {
        case CosXmlResult::Kind::Success:
            if (r.IsOk()) return std::make_shared<CosRet>(0, "");
            return std::make_shared<CosHeadRet>(CosHeadData::Map(r));
        case CosXmlResult::Kind::ClientError: return std::make_shared<CosRet>(r.clientCode, r.message);
        case CosXmlResult::Kind::ServerError: return std::make_shared<CosRet>(r.httpStatus > 0 ? r.httpStatus : -1, r.message);
    }
    return std::make_shared<CosRet>(-1, r.message);
}

void CosPutData::Run(const CosXmlClient& client, std::shared_ptr<CosArgs> args, std::function<void(const CosRet&)> done) {
    auto bytes = Kestrel::Core::FileUtil::ReadFileByPathToByte(args->updateFilePath);
    // The whole file is loaded before anything is sent. A failed read still answers through the
    // queue, so done does not run inside this call.
    if (!bytes) {
        Log::e("CosPutData Data is NULL");
        Post(done, CosRet(-1, "CosPutData Data is NULL"));
        return;
    }
    Log::i("开始上传数据:" + args->bucket + "," + args->LoggedKey() + "," + args->updateFilePath);
    // The callback captures just this number for its final progress line, not the bytes
    // themselves.
    const uint64_t size = bytes->size();
    auto progress = std::make_shared<CosProgressLog>("CosPutData");
    auto ended = [done, size, progress](const CosXmlResult& r) {
        switch (r.kind) {
            case CosXmlResult::Kind::Success:
                if (r.IsOk()) {
                    progress->Finish(size);
                    Log::i("Async PutObject OK " + r.description);
                    Log::i("上传数据成功");
                } else {
                    Log::i("上传数据失败!");
                }
                break;
            case CosXmlResult::Kind::ClientError:
                Log::e("CosPutData Error clientEx", ClientMessage(r));
                Exc("CosPut", ClientMessage(r));
                break;
            case CosXmlResult::Kind::ServerError:
                Log::e("CosPutData Error serverEx", ServerMessage(r));
                Exc("CosPut", ServerMessage(r));
                break;
        }
        std::shared_ptr<CosRet> ret = Map(r);
        // The shared pointer is queued instead of a copied CosRet, so done still sees the full
        // CosHeadRet behind the reference.
        engine::MainThreadQueue::Enqueue([done, ret] {
            if (done) done(*ret);
        });
    };
    client.PutObject({args->bucket, args->cosPath, args->LoggedKey()}, CredentialOf(*args),
                     std::string(bytes->begin(), bytes->end()), ended,
                     [progress](uint64_t complete, uint64_t total) { progress->Step(complete, total); });
}
