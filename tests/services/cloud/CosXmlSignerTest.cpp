/*
 * Checks the signing of storage requests against fixed text, with no server and no clock, since
 * the key time is passed in. Two published requests are compared as whole Authorization strings. A
 * third is followed through the intermediate values, from the sign key over the canonical request
 * and its hash to the string to sign, so a failure shows which stage went wrong. The last test
 * covers query parameters, which the published requests leave empty.
 */
#include "services/cloud/CosXmlSigner.h"

#include <gtest/gtest.h>
#include "tests/support/CasePrinter.h"

namespace {

using testing_support::operator<<;

// The storage vendor's public request-signature document: its example key (not a credential) and
// the requests of its worked examples with their published signatures.
constexpr const char* kDocSecretId = "AKYIRah5evwswVqWfp9EegxTZOmAqdwp6J4c";
constexpr const char* kDocSecretKey = "BQVER16l1b9kFNSQOitCOgVbedMXGSyi";

// One published request and its expected signature. The headers are given as the request has them,
// in mixed case and in no particular order, while headerList is the lower-cased, sorted form the
// signer has to produce: Range, Host becomes "host;range".
struct DocExample {
    const char* name;
    const char* method;
    const char* path;
    CosXmlSigner::Pairs headers;
    const char* keyTime;
    const char* headerList;
    const char* signature;
};
void CaseDetail(const DocExample& c, std::ostream& os) { os << c.method << " " << c.path; }

class CosXmlSignerDoc : public ::testing::TestWithParam<DocExample> {};

TEST_P(CosXmlSignerDoc, AuthorizationMatchesThePublishedExample) {
    const auto& c = GetParam();
    // The same key time fills both q-sign-time and q-key-time. The requests have no query
    // parameters, yet q-url-param-list still appears, with an empty value.
    std::string expected = std::string("q-sign-algorithm=sha1&q-ak=") + kDocSecretId + "&q-sign-time=" + c.keyTime +
                           "&q-key-time=" + c.keyTime + "&q-header-list=" + c.headerList +
                           "&q-url-param-list=&q-signature=" + c.signature;
    EXPECT_EQ(CosXmlSigner::Authorization(kDocSecretId, kDocSecretKey, c.method, c.path, {}, c.headers, c.keyTime),
              expected);
}

// The example's name becomes part of the test name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Examples, CosXmlSignerDoc,
    ::testing::Values(
        DocExample{"putObject",
                   "PUT",
                   "/testfile2",
                   {{"Host", "bucket1-1254000000.cos.ap-beijing.myqcloud.com"},
                    {"x-cos-content-sha1", "7b502c3a1f48c8609ae212cdfb639dee39673f5e"},
                    {"x-cos-storage-class", "nearline"}},
                   "1417773892;1417853898",
                   "host;x-cos-content-sha1;x-cos-storage-class",
                   "84f5be2187452d2fe276dbdca932143ef8161145"},
        DocExample{"getObjectRange",
                   "GET",
                   "/testfile",
                   {{"Range", "bytes=0-3"}, {"Host", "bucket1-1254000000.cos.ap-beijing.myqcloud.com"}},
                   "1417773892;1417853898",
                   "host;range",
                   "4b6cbab14ce01381c29032423481ebffd514e8be"}),
    [](const auto& info) { return std::string(info.param.name); });

// The later edition of the document publishes the intermediate values of a request with a
// non-ASCII path and headers that need encoding; its final signature is partly masked.
TEST(CosXmlSigner, IntermediateValuesMatchThePublishedExample) {
    // Start and end in Unix seconds, joined by a semicolon. The start is the moment in the Date
    // header below, and the end lies 7200 s later.
    const std::string keyTime = "1557989151;1557996351";
    EXPECT_EQ(CosXmlSigner::SignKey(kDocSecretKey, keyTime), "eba0344084c261bfc8c658e45c1d513bc4cf6147");

    CosXmlSigner::Pairs headers = {{"Date", "Thu, 16 May 2019 06:45:51 GMT"},
                                   {"Host", "examplebucket-1250000000.cos.ap-beijing.myqcloud.com"},
                                   {"Content-Type", "text/plain"},
                                   {"Content-Length", "13"},
                                   {"Content-MD5", "mQ/fVh815F3k6TAUm8m0eg=="},
                                   {"x-cos-acl", "private"},
                                   {"x-cos-grant-read", "uin=\"100000000011\""}};
    // The canonical request has four parts, each ended by a newline: the lower-cased method, the
    // path, the parameters and the headers. The path stays unencoded, even its non-ASCII part. The
    // parameter line is empty but still present. Header names are lower-cased and sorted, and
    // values are percent-encoded, so the "==" that ends the MD5 value becomes "%3D%3D".
    std::string http = CosXmlSigner::HttpString("PUT", "/exampleobject(腾讯云)", {}, headers);
    EXPECT_EQ(http,
              "put\n/exampleobject(腾讯云)\n\ncontent-length=13&content-md5=mQ%2FfVh815F3k6TAUm8m0eg%3D%3D&"
              "content-type=text%2Fplain&date=Thu%2C%2016%20May%202019%2006%3A45%3A51%20GMT&"
              "host=examplebucket-1250000000.cos.ap-beijing.myqcloud.com&x-cos-acl=private&"
              "x-cos-grant-read=uin%3D%22100000000011%22\n");
    // The hash covers the whole canonical request including its last newline, and is the third
    // line of the string to sign.
    EXPECT_EQ(CosXmlSigner::HexSha1(http), "8b2751e77f43a0995d6e9eb9477f4b685cca4172");
    EXPECT_EQ(CosXmlSigner::StringToSign(keyTime, http),
              "sha1\n1557989151;1557996351\n8b2751e77f43a0995d6e9eb9477f4b685cca4172\n");

    // The id is not an input of the values checked above, so a short one does here.
    std::string auth = CosXmlSigner::Authorization("id", kDocSecretKey, "PUT", "/exampleobject(腾讯云)", {}, headers, keyTime);
    EXPECT_NE(auth.find("&q-header-list=content-length;content-md5;content-type;date;host;x-cos-acl;x-cos-grant-read&"),
              std::string::npos);
    // These are 36 of the 40 hex digits of a SHA-1 signature; the last four are not compared.
    EXPECT_NE(auth.find("&q-signature=3b8851a11a569213c17ba8fa7dcf2abec693"), std::string::npos) << auth;
}

TEST(CosXmlSigner, ParametersAreSignedLowerCasedSortedAndEncoded) {
    std::string keys;
    // Names are lower-cased and sorted, so max-keys moves ahead of prefix. A space becomes %20,
    // not a plus sign, and a slash inside a value becomes %2F. The second argument receives the
    // names alone, joined by semicolons.
    EXPECT_EQ(CosXmlSigner::FormatPairs({{"prefix", "a b/c"}, {"Max-Keys", "20"}}, &keys), "max-keys=20&prefix=a%20b%2Fc");
    EXPECT_EQ(keys, "max-keys;prefix");
    // With no headers the header list keeps its field with an empty value, and the parameters,
    // passed in reverse order, are listed sorted.
    std::string auth = CosXmlSigner::Authorization("id", "k", "get", "/", {{"prefix", "abc"}, {"max-keys", "20"}}, {}, "0;1");
    EXPECT_NE(auth.find("&q-header-list=&q-url-param-list=max-keys;prefix&"), std::string::npos) << auth;
}

}  // namespace
