/*
 * Signs and sends GET, HEAD and PUT requests for one object and turns each reply into a
 * CosXmlResult. Prepare first builds the address, the headers with their signature and the address
 * for the log; if it fails, done receives a client error inside the call and nothing is sent.
 * Otherwise done runs from the HTTP callback with what FromRet made of the reply. A download is
 * handed to the file writer before done runs, so a failed write turns the result into a client
 * error.
 */
#include "services/cloud/CosXmlClient.h"


#include <pugixml.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/FileIO.h"
#include "foundation/core/HttpClient.h"
#include "services/cloud/CosSetting.h"
#include "services/cloud/CosXmlSigner.h"
#include "services/cloud/CosZipUtil.h"

namespace fs = std::filesystem;
using Kestrel::Core::HttpClient;
using Kestrel::Core::HttpRet;

namespace {

CosXmlResult ClientError(std::string message) {
    CosXmlResult r;
    r.kind = CosXmlResult::Kind::ClientError;
    // A fixed nonzero code, because the transfer mappings pass clientCode on and 0 there means
    // success.
    r.clientCode = -1;
    r.message = std::move(message);
    return r;
}

// The outcome of a finished request; the body is read here, inside the callback.
CosXmlResult FromRet(const HttpRet& ret) {
    CosXmlResult r;
    // Code 0 means that no HTTP status arrived, so the failure is counted as the client's.
    if (ret.code == 0) return ClientError(ret.msg.empty() ? "no answer" : ret.msg);
    r.httpStatus = ret.code;
    // Success here says only that the exchange completed, whatever the status; whether the object
    // was served is left to IsOk.
    if (ret.hasBody) {
        r.kind = CosXmlResult::Kind::Success;
        r.httpMessage = ret.isOk() ? "OK" : "HTTP " + std::to_string(ret.code);
        r.description = "status " + std::to_string(ret.code);
        return r;
    }
    r.kind = CosXmlResult::Kind::ServerError;
    r.httpMessage = ret.msg;
    r.message = ret.msg;
    if (ret.request) {
        pugi::xml_document doc;
        const std::string& body = ret.request->downloadText();
        // The reply may hold the store's XML error. If it does not parse, errorCode stays empty,
        // and without a Message element the text from the HTTP layer is kept, since pugixml gives
        // empty strings for missing nodes.
        if (!body.empty() && doc.load_buffer(body.data(), body.size())) {
            pugi::xml_node error = doc.child("Error");
            r.errorCode = error.child_value("Code");
            std::string message = error.child_value("Message");
            if (!message.empty()) r.message = message;
        }
    }
    return r;
}

}  // namespace

// Encodes the key piece by piece so that its slashes remain path separators: "a b/c d" is encoded
// as "a b" and "c d" with a plain "/" between them. Empty pieces keep their slash, so "a//b" still
// has two.
std::string CosXmlClient::EncodeKey(const std::string& key) {
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t slash = key.find('/', start);
        out += CosXmlSigner::UrlEncode(key.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        out += '/';
        start = slash + 1;
    }
    return out;
}

// Fills out only after the address has passed both checks; on false, error holds the reason and
// out is unchanged. body is needed for its size alone and is null for requests that send none.
bool CosXmlClient::Prepare(const std::string& method, const CosObject& object, const CosCredential& credential,
                           const std::string* body, Prepared& out, std::string& error) const {
    const std::string& key = object.key;
    const CosSetting& setting = CosSetting::Current();
    std::string base = setting.StoreBase(object.bucket, m_config.region);
    if (base.empty()) {
        error = "no usable object store address";
        return false;
    }
    // A client configured for https refuses a plain address even if StoreBase accepted it, unless
    // the setting allows plain http.
    if (m_config.isHttps && base.rfind("https://", 0) != 0 && !setting.allowPlainHttp) {
        error = "the object store address is not https";
        return false;
    }
    size_t scheme = base.find("://");
    size_t pathAt = base.find('/', scheme + 3);
    std::string host = base.substr(scheme + 3, pathAt == std::string::npos ? std::string::npos : pathAt - scheme - 3);
    std::string basePath = pathAt == std::string::npos ? "" : base.substr(pathAt);
    out.url = base + "/" + EncodeKey(key);
    // The masked key as it is, not encoded: a log reader sees its masks.
    out.loggedUrl = object.loggedKey.empty() ? out.url : base + "/" + object.loggedKey;

    // One list feeds both the headers sent and the signature, so the two cannot drift apart; a
    // header added to only one of them would make the signature disagree with the request.
    CosXmlSigner::Pairs signedHeaders = {{"Host", host}, {"x-cos-security-token", credential.token}};
    // The test is on the pointer, so an empty upload still sends and signs a Content-Length of 0.
    if (body) {
        signedHeaders.emplace_back("Content-Type", "application/octet-stream");
        signedHeaders.emplace_back("Content-Length", std::to_string(body->size()));
    }
    out.headers.clear();
    // The header list is flat, with each name followed by its value.
    for (const auto& [name, value] : signedHeaders) out.headers.insert(out.headers.end(), {name, value});
    // The signature covers the path with the key as written, including any base path, while the
    // URL above carries the encoded key.
    std::string authorization =
        CosXmlSigner::Authorization(credential.secretId, credential.secretKey, method, basePath + "/" + key, {},
                                    signedHeaders, CosXmlSigner::KeyTime(credential.startTime, credential.expireTime));
    // Added last and outside the signed list, since it is computed from the others.
    out.headers.insert(out.headers.end(), {"Authorization", authorization});
    return true;
}

void CosXmlClient::GetObject(const CosObject& object, const CosCredential& credential, const std::string& dir,
                             const std::string& fileName, Done done, Progress progress) const {
    Prepared p;
    std::string error;
    if (!Prepare("GET", object, credential, nullptr, p, error)) {
        done(ClientError(error));
        return;
    }
    int timeout = CosSetting::Current().transferTimeout;
    HttpClient::Get(
        p.url, timeout,
        [dir, fileName, done](const HttpRet& ret) {
            CosXmlResult result = FromRet(ret);
            if (result.IsOk()) {
                // Through the save writer, in order after any write of the same file still waiting
                // (a record change must not land on top of the restored one); temp and rename
                // there, so an error body or a cut transfer never replaces what was there.
                const std::string target = (fs::path(dir) / fileName).string();
                // Only a reply that passed IsOk reaches the writer, so an error body does not
                // replace the local file.
                if (!engine::WriteFileAtomic(target, ret.request->downloadText()))
                    result = ClientError("cannot write the download: " + std::string(std::strerror(errno)));
            }
            done(result);
        },
        p.headers)
        // The largest object fetched is the save archive; the user record is far smaller.
        ->SetMaxReplyBytes(CosZipUtil::kMaxArchiveBytes)
        ->SetLoggedUrl(p.loggedUrl)
        ->SetProgress([progress](const engine::WebProgress& step) {
            // An error reply's body is no part of the object.
            if (progress && step.status >= 200 && step.status <= 299) progress(step.received, step.receiveTotal);
        });
}

void CosXmlClient::HeadObject(const CosObject& object, const CosCredential& credential, Done done) const {
    Prepared p;
    std::string error;
    if (!Prepare("HEAD", object, credential, nullptr, p, error)) {
        done(ClientError(error));
        return;
    }
    // The result carries status and messages only; no file is written, and the check has no
    // progress to report.
    HttpClient::Head(p.url, CosSetting::Current().transferTimeout, [done](const HttpRet& ret) { done(FromRet(ret)); },
                     p.headers)
        ->SetLoggedUrl(p.loggedUrl);
}

void CosXmlClient::PutObject(const CosObject& object, const CosCredential& credential, std::string bytes, Done done,
                             Progress progress) const {
    Prepared p;
    std::string error;
    // Must come before the move below, because Content-Length is taken from bytes while it still
    // holds the data.
    if (!Prepare("PUT", object, credential, &bytes, p, error)) {
        done(ClientError(error));
        return;
    }
    HttpClient::Put(p.url, CosSetting::Current().transferTimeout, std::move(bytes),
                    [done](const HttpRet& ret) { done(FromRet(ret)); }, p.headers)
        ->SetLoggedUrl(p.loggedUrl)
        ->SetProgress([progress](const engine::WebProgress& step) {
            // Counts the bytes going out, so there is no reply status to filter on as there is in
            // a download.
            if (progress) progress(step.sent, step.sendTotal);
        });
}
