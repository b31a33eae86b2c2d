#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class WebRequest;

// The transfers of the running player on one libcurl multi handle, advanced once per frame
// from the input phase, so a routine waiting on a request resumes in the frame it ends.
// Nothing here blocks: each poll does only the socket work that is ready.
class WebRequestService {
public:
    static void Start(const std::shared_ptr<WebRequest>& request);
    static void Abort(WebRequest* request);
    static void Poll();
    static size_t InFlight();
    // The schemes a transfer of this URL may be redirected to: an https request only to https, so
    // a redirect never lowers it to plain http.
    static const char* RedirectProtocolsFor(const std::string& url);
};

}  // namespace engine
