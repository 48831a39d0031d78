#include "HostTestKit.h"

namespace host_test {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(ExecutorRequest, EveryVerbWithAndWithoutBodyByteForByte)
{
    RawServer server;
    HttpExecutorOptions options = At(server.Base() + "/gate/");
    options.verbs[7] = "PATCH";
    HttpRequestExecutor executor(options);
    struct Row {
        std::int32_t method;
        std::string body;
        std::string verb;
        std::string framing;
    };
    const std::string json = "Content-Type: application/json\r\n";
    // On one kept connection, so that nothing of a request may show up in the next one.
    const Row rows[] = {
        {0, "", "GET", ""},
        {1, "{\"a\":1}", "PUT", json + "Content-Length: 7\r\n"},
        {0, "", "GET", ""},
        {2, "", "POST", "Content-Length: 0\r\n"},
        {3, "{\"guidList\":[]}", "DELETE", json + "Content-Length: 15\r\n"},
        {3, "", "DELETE", ""},
        {1, "", "PUT", "Content-Length: 0\r\n"},
        {0, "{\"picture\":1}", "GET", json + "Content-Length: 13\r\n"},
        {2, std::string("\0\xc3\xa4\r\n", 5), "POST", json + "Content-Length: 5\r\n"},
        {7, "", "PATCH", "Content-Length: 0\r\n"},
        {0, "", "GET", ""},
    };
    std::size_t count = 0;
    for (const Row& row : rows) {
        ExpectAnswer(Call(executor, Request(row.method, "/7730/v1/x", row.body)), "{}");
        const std::vector<RawRequest> requests = server.Requests();
        ASSERT_EQ(requests.size(), ++count);
        const std::string host = "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";
        EXPECT_EQ(requests.back().bytes, row.verb + " /gate/7730/v1/x HTTP/1.1\r\n" + host +
                                             "User-Agent: nexwire\r\nAccept: */*\r\n" + row.framing + "\r\n" +
                                             row.body);
    }
    EXPECT_EQ(server.Connections(), 1U);
}

TEST(ExecutorRequest, MapsTravelAsFieldsAndTheLaterMapWins)
{
    RawServer server;
    HttpExecutorOptions options = At(server.Base());
    options.extraHeaders = {{"X-Site", "7"}, {"content-type", "text/extra"}, {"sid", "extra"}, {"Accept", "text/json"}};
    options.userAgent.clear();
    HttpRequestExecutor executor(options);

    RequestParams request = Request(2, "/p", "{}");
    request.headers = {{"SID", "s-1"},
                       {"RequstType", "slowThread"},
                       {"Range", "bytes=0-99"},
                       {"query", "uploadGuid=a b&c"},
                       {"Content-Type", "text/header"},
                       {"X-Empty", ""},
                       {"X-Text", "Stra\xc3\x9f"
                                  "e"}};
    const std::string multipart = "multipart/form-data; boundary=-----------------------------7e231b2b250806";
    request.params = {{"Content-Type", multipart}};
    ExpectAnswer(Call(executor, request), "{}");
    const RawRequest first = server.Requests().back();
    const std::pair<const char*, std::string> expected[] = {{"SID", "s-1"},
                                                            {"RequstType", "slowThread"},
                                                            {"Range", "bytes=0-99"},
                                                            {"query", "uploadGuid=a b&c"},
                                                            {"X-Empty", ""},
                                                            {"X-Site", "7"},
                                                            {"Accept", "text/json"},
                                                            {"Content-Type", multipart},
                                                            {"User-Agent", "<none>"},
                                                            {"X-Text", "Stra\xc3\x9f"
                                                                       "e"}};
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(first.Value(name), value) << name;
    }
    EXPECT_THAT(first.bytes, HasSubstr("\r\nContent-Type: ")) << "spelled as in the map that won";

    // A body-less transfer keeps its content type, and the fields of the request before are gone.
    RequestParams bare = Request(0, "/p");
    bare.params = request.params;
    ExpectAnswer(Call(executor, bare), "{}");
    EXPECT_EQ(server.Requests().back().Value("Content-Type"), multipart);
    EXPECT_EQ(server.Requests().back().Value("SID"), "extra");
    EXPECT_EQ(server.Requests().back().Value("Range"), "<none>");
}

TEST(ExecutorRequest, QueryFieldGoesBehindThePathWhenAsked)
{
    RawServer server;
    HttpExecutorOptions options = At(server.Base());
    options.queryInUrl = true;
    HttpRequestExecutor executor(options);
    RequestParams request = Request(2, "/upload", "{}");
    request.headers["query"] = "uploadGuid=0af?/x";
    ExpectAnswer(Call(executor, request), "{}");
    EXPECT_EQ(server.Requests().back().target, "/upload?uploadGuid=0af?/x");
    EXPECT_EQ(server.Requests().back().Value("query"), "<none>");

    request.headers["query"] = "uploadGuid=1 HTTP/1.1";
    ExpectFailure(Call(executor, request), HostError::RequestRefused, "query holds a space at byte 12");
}

TEST(ExecutorRequest, LargeBodyFollowsAtOnce)
{
    RawServer server;
    HttpRequestExecutor executor(At(server.Base()));
    const std::string body(3U << 20U, 'x');
    ExpectAnswer(Call(executor, Request(1, "/big", body)), "{}");
    const RawRequest request = server.Requests().back();
    EXPECT_EQ(request.Value("Expect"), "<none>");
    EXPECT_EQ(request.Value("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(request.body, body);
}

TEST(ExecutorRequest, OddPathsPassByteForByte)
{
    RawServer server;
    HttpRequestExecutor executor(At(server.Base()));
    for (const std::string path :
         {"/", "//", "/a//b/", "/%", "/%2F%00%zz", "/\xf0\x9f\x98\x80/\xc3\xa4", "/\xff\xfe", "/...", "/.a/..b",
          "/a;..", "/..a;", "/a%2fb%5C%2", "/a&b=c;d,e", "/{x}|\"<>^`'~!$*()[]@:+"}) {
        ExpectAnswer(Call(executor, Request(2, path)), "{}");
        EXPECT_EQ(server.Requests().back().target, path);
    }
}

TEST(ExecutorRequest, HostileRequestsAreRefusedBeforeAnyConnection)
{
    RawServer server;
    HttpRequestExecutor executor(At(server.Base()));
    const std::pair<std::string, std::string> paths[] = {
        {"", "does not begin with a slash"},
        {"7730/v1", "does not begin with a slash"},
        {"@elsewhere/x", "does not begin with a slash"},
        {"/a b", "a space at byte 2"},
        {"/a\r\nX: y", "control character 0x0D at byte 2"},
        {"/a\nb", "control character 0x0A"},
        {std::string("/a\0b", 4), "control character 0x00"},
        {"/a\x7f", "control character 0x7F"},
        {"/a?b=c", "'?' at byte 2"},
        {"/a#b", "'#' at byte 2"},
        {"/a\\b", "'\\' at byte 2"},
        {"/a/../b", "the segment \"..\""},
        {"/a/.", "the segment \".\""},
        {"/..", "the segment \"..\""},
        {"/a/%2e%2E/b", "the segment \"%2e%2E\""},
        {"/a/.%2e", "the segment \".%2e\""},
        {"/a/..;/b", "the segment \"..;\""},
        {"/a/..;x=1", "the segment \"..;x=1\""},
        {"/a/%2e.%3Bx/b", "the segment \"%2e.%3Bx\""},
        {"/a/.;/b", "the segment \".;\""},
        {"/a/x%2f..%2Fb", "the segment \"..\""},
        {"/a/..%5cb", "the segment \"..\""},
    };
    for (const auto& [path, part] : paths) {
        const Outcome outcome = Call(executor, Request(3, path, "{}"));
        ExpectFailure(outcome, HostError::RequestRefused, part);
        EXPECT_THAT(outcome.error.text, HasSubstr("DELETE ")) << path;
        EXPECT_EQ(outcome.error.text.find_first_of("\r\n"), std::string::npos) << "the text stays on one line";
    }
    const std::pair<std::string, std::string> fields[] = {{"SID", "secret\r\nX-Evil: 1"},
                                                          {"SID", "secret\n"},
                                                          {"SID", std::string("secret\0", 7)},
                                                          {"SID", "secret\t"},
                                                          {"", "secret"},
                                                          {"A B", "secret"},
                                                          {"A:", "secret"},
                                                          {"A\r\nB", "secret"},
                                                          {"host", "secret"},
                                                          {"Content-Length", "secret"},
                                                          {"Expect", "secret"},
                                                          {"transfer-encoding", "secret"}};
    for (const auto& [name, value] : fields) {
        for (auto map : {&RequestParams::headers, &RequestParams::params}) {
            RequestParams request = Request(1, "/p", "{}");
            (request.*map)[name] = value;
            const Outcome outcome = Call(executor, request);
            ExpectFailure(outcome, HostError::RequestRefused, "header field");
            EXPECT_THAT(outcome.error.text, Not(HasSubstr("secret")));
        }
    }
    ExpectFailure(Call(executor, Request(4, "/p")), HostError::RequestRefused, "method code 4 has no verb");
    EXPECT_EQ(server.Connections(), 0U);
}

TEST(ExecutorRequest, JsonThatIsNotUtf8IsRefusedAndOtherBytesPass)
{
    RawServer server;
    HttpRequestExecutor executor(At(server.Base()));
    RequestParams request = Request(2, "/p", "{\"name\":\"\xc3\"}");
    ExpectFailure(Call(executor, request), HostError::RequestRefused, "the body is JSON and not UTF-8");
    request.params["content-type"] = "Application/JSON; charset=utf-8";
    ExpectFailure(Call(executor, request), HostError::RequestRefused, "the body is JSON and not UTF-8");
    EXPECT_EQ(server.Connections(), 0U);
    request.params["content-type"] = "multipart/form-data; boundary=x";
    ExpectAnswer(Call(executor, request), "{}");
    EXPECT_EQ(server.Requests().back().body, request.body);
}

TEST(ExecutorOptions, UnusableOnesAreNamedAndFailEveryCall)
{
    const std::string good = "http://127.0.0.1:9";
    using Options = HttpExecutorOptions;
    const std::pair<void (*)(Options&), std::string> rows[] = {
        {[](Options& o) { o.baseAddress = ""; }, "baseAddress"},
        {[](Options& o) { o.baseAddress = "127.0.0.1:9"; }, "baseAddress"},
        {[](Options& o) { o.baseAddress = "ftp://127.0.0.1"; }, "scheme \"ftp\""},
        {[](Options& o) { o.baseAddress = "http://"; }, "baseAddress"},
        {[](Options& o) { o.baseAddress = "http://h\r\nx/"; }, "baseAddress"},
        {[](Options& o) { o.baseAddress = "http://u:geheim@127.0.0.1"; }, "a user, a query"},
        {[](Options& o) { o.baseAddress += "/x?y"; }, "a user, a query"},
        {[](Options& o) { o.baseAddress += "/x/../y"; }, "segment \"..\""},
        {[](Options& o) { o.verbs[2] = "HEAD"; }, "method code 2"},
        {[](Options& o) { o.verbs[2] = "PO ST"; }, "method code 2"},
        {[](Options& o) { o.extraHeaders["X"] = "geheim\n"; }, "extraHeaders"},
        {[](Options& o) { o.userAgent = "a\r\nb"; }, "userAgent"},
        {[](Options& o) { o.caFile = "missing.pem"; }, "caFile cannot be read: missing.pem"},
        {[](Options& o) { o.clientCertificateFile = "missing.pem"; }, "clientCertificateFile"},
        {[](Options& o) { o.connectTimeoutMs = 0; }, "at least 1"},
        {[](Options& o) { o.maxResponseBytes = 0; }, "at least 1"},
        {[](Options& o) { o.slowLaneSize = 0; }, "at least 1"},
    };
    for (const auto& [spoil, part] : rows) {
        HttpExecutorOptions options = At(good);
        spoil(options);
        HttpRequestExecutor executor(options);
        EXPECT_FALSE(executor.Valid());
        EXPECT_THAT(executor.Problem(), HasSubstr(part));
        EXPECT_THAT(executor.Problem(), Not(HasSubstr("geheim")));
        ExpectFailure(Call(executor, Request(0, "/p")), HostError::BadOptions, part);
    }
    EXPECT_TRUE(HttpRequestExecutor(At(good)).Valid());
    EXPECT_TRUE(HttpRequestExecutor(At("https://[::1]:8443/gate//")).Valid());
}

} // namespace
} // namespace host_test
