#include <velanet/HttpClient.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "loopback/RawServer.h"
#include "support/Variable.h"

namespace {

using namespace std::chrono_literals;
using nexwire::loopback::RawServer;
using nexwire::loopback::Reply;
using std::chrono::milliseconds;
using Vela::Net::CHttpClientRequest;
using Vela::Net::CHttpClientResponse;
using Vela::Net::Error;
using Vela::Net::HttpClient;
using Vela::Net::URL;

constexpr std::uint64_t kUnknown = ~std::uint64_t{0};

const std::string kStatus = "HTTP/1.1 200 OK\r\n";
const std::string kChunks = kStatus + "Transfer-Encoding: chunked\r\n\r\n";

struct Outcome {
    bool sent = false;
    int status = -1;
    std::uint64_t length = 1;
    std::string data = "left over";
    Error error;
    milliseconds time{0};
};

Outcome Send(const CHttpClientRequest& request)
{
    Outcome outcome;
    CHttpClientResponse response;
    const auto start = std::chrono::steady_clock::now();
    outcome.sent = HttpClient::Send(request, &response, &outcome.error);
    outcome.time = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
    outcome.status = response.GetStatusCode();
    outcome.length = response.GetContentLength();
    response.GetResponseData(&outcome.data);
    return outcome;
}

CHttpClientRequest Post(const std::string& address, const std::string& data)
{
    CHttpClientRequest request("POST", URL(address));
    request.SetContentType("application/json");
    request.SetData(data);
    return request;
}

void SetTimeouts(CHttpClientRequest& request, int receive, int send, int connection)
{
    request.SetReceiveTimeout(receive);
    request.SetSendTimeout(send);
    request.SetConnectionTimeout(connection);
}

TEST(HttpClient, SendsExactlyTheseBytes)
{
    RawServer server;
    const std::string host = "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";
    const std::string accept = "Accept: */*\r\n";

    CHttpClientRequest full("GET", URL(server.Base() + "/a/../b%20c//d?x=1&y=%zz"));
    full.SetMethod("POST");
    full.SetContentType("text/plain");
    full.AddHeaderField("Content-Length", "3");
    full.SetData("one");
    full.AddHeaderField("User-Agent", "First/1");
    full.AddHeaderField("X-Empty", "");
    full.AddHeaderField("x-twice", "1");
    full.AddHeaderField("x-twice", "2");
    full.AddHeaderField("user-agent", "Second/2");
    full.SetContentType("application/json");
    CHttpClientRequest bare("POST", URL(server.Base() + "/bare"));
    CHttpClientRequest zero("POST", URL(server.Base() + "/zero"));
    zero.AddHeaderField("Content-Length", "0");
    CHttpClientRequest empty("POST", URL(server.Base() + "/empty"));
    empty.SetData("");
    CHttpClientRequest quiet("DELETE", URL(server.Base()));
    quiet.AddHeaderField("Accept", "");

    const struct {
        const CHttpClientRequest& request;
        std::string bytes;
    } cases[] = {
        {full, "POST /a/../b%20c//d?x=1&y=%zz HTTP/1.1\r\n" + host + accept +
                   "Content-Type: application/json\r\nUser-Agent: Second/2\r\nX-Empty:\r\nx-twice: 1\r\nx-twice: 2\r\n"
                   "Content-Length: 3\r\n\r\none"},
        {bare, "POST /bare HTTP/1.1\r\n" + host + accept + "\r\n"},
        {zero, "POST /zero HTTP/1.1\r\n" + host + accept + "Content-Length: 0\r\n\r\n"},
        {empty, "POST /empty HTTP/1.1\r\n" + host + accept + "Content-Length: 0\r\n\r\n"},
        {quiet, "DELETE / HTTP/1.1\r\n" + host + "\r\n"},
    };
    for (const auto& one : cases) {
        const Outcome outcome = Send(one.request);
        EXPECT_TRUE(outcome.sent) << outcome.error.text;
        EXPECT_EQ(server.Requests().back().bytes, one.bytes);
    }
}

TEST(HttpClient, CarriesLargeBinaryBodiesBothWays)
{
    std::string data;
    for (int i = 0; i < 3000000; ++i) {
        data += static_cast<char>(i % 251);
    }
    RawServer server;
    server.SetHandler([](const nexwire::loopback::RawRequest& request) { return Reply::Http(200, request.body); });
    const Outcome outcome = Send(Post(server.Base() + "/echo", data));
    ASSERT_TRUE(outcome.sent) << outcome.error.text;
    EXPECT_EQ(outcome.length, data.size());
    EXPECT_TRUE(outcome.data == data);
    EXPECT_EQ(server.Requests().front().Value("Expect"), "<none>");
}

TEST(HttpClient, ReportsStatusLengthAndData)
{
    const struct {
        const char* what;
        const char* method;
        Reply reply;
        int status;
        std::uint64_t length;
        std::string data;
    } cases[] = {
        {"declared", "POST", Reply::Json("{\"a\":1}"), 200, 7, "{\"a\":1}"},
        {"empty", "POST", Reply::Http(200, ""), 200, 0, ""},
        {"no content", "POST", Reply().Send("HTTP/1.1 204 None\r\n\r\n"), 204, 0, ""},
        {"not modified", "GET", Reply().Send("HTTP/1.1 304 Same\r\n\r\n"), 304, 0, ""},
        {"chunked", "POST", Reply::Chunked("0123456789", 4), 200, kUnknown, "0123456789"},
        {"chunked and empty", "POST", Reply::Chunked("", 4), 200, kUnknown, ""},
        {"ended by closing", "POST", Reply().Send(kStatus + "\r\nabc").Close(), 200, kUnknown, "abc"},
        {"empty, ended by closing", "POST", Reply().Send(kStatus + "\r\n").Close(), 200, kUnknown, ""},
        {"old protocol", "POST", Reply().Send("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nab").Close(), 200, 2, "ab"},
        {"error status", "POST", Reply::Http(500, "{\"code\":\"0-7\"}"), 500, 14, "{\"code\":\"0-7\"}"},
        {"redirect", "POST", Reply::Http(302, "", {"Location: /elsewhere"}), 302, 0, ""},
        {"interim answer", "POST", Reply().Send("HTTP/1.1 100 Continue\r\n\r\n" + Reply::HttpBytes(200, "x")), 200, 1,
         "x"},
        {"head", "HEAD", Reply().Send(kStatus + "Content-Length: 77\r\n\r\n"), 200, 77, ""},
        {"NUL in data", "POST", Reply::Http(200, std::string("a\0b", 3)), 200, 3, std::string("a\0b", 3)},
        {"in two pieces", "POST", Reply().Send(kStatus + "Content-Le").Wait(30ms).Send("ngth: 1\r\n\r\nz"), 200, 1,
         "z"},
    };
    RawServer server;
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        server.Enqueue(one.reply);
        const Outcome outcome = Send(CHttpClientRequest(one.method, URL(server.Base() + "/x")));
        EXPECT_TRUE(outcome.sent) << outcome.error.text;
        EXPECT_EQ(outcome.error.code, Error::kNone);
        EXPECT_EQ(outcome.status, one.status);
        EXPECT_EQ(outcome.length, one.length);
        EXPECT_EQ(outcome.data, one.data);
    }
    EXPECT_EQ(server.Requests().size(), std::size(cases));
}

TEST(HttpClient, BrokenAnswersLeaveNothingBehind)
{
    const std::string head = kStatus + "Content-Length: 10\r\n\r\n";
    const struct {
        const char* what;
        Reply reply;
    } cases[] = {
        {"closed", Reply().Close()},
        {"reset", Reply().Reset()},
        {"head cut", Reply().Send(kStatus + "Content-Le").Close()},
        {"head not ended", Reply().Send(kStatus + "Content-Length: 0\r\n").Close()},
        {"interim answer only", Reply().Send("HTTP/1.1 100 Continue\r\n\r\n").Close()},
        {"other protocol", Reply().Send("HTTP/1.1 101 Switching Protocols\r\nUpgrade: x\r\n\r\nabc").Hang()},
        {"two lengths", Reply().Send(kStatus + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab").Hang()},
        {"bare line feeds", Reply().Send("HTTP/1.1 200 OK\nContent-Length: 2\n\nab").Hang()},
        {"body cut", Reply().Send(head + "123").Close()},
        {"body reset", Reply().Send(head + "123").Wait(20ms).Reset()},
        {"chunk cut", Reply().Send(kChunks + "5\r\nabc").Close()},
        {"last chunk missing", Reply().Send(kChunks + "3\r\nabc\r\n").Close()},
        {"chunk size", Reply().Send(kChunks + "zz\r\nabc").Close()},
        {"not HTTP", Reply().Send("{\"code\":0}").Close()},
        {"negative length", Reply().Send(kStatus + "Content-Length: -5\r\n\r\nabcde").Close()},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        RawServer server;
        server.Enqueue(one.reply);
        const Outcome outcome = Send(Post(server.Base() + "/x", "{}"));
        EXPECT_FALSE(outcome.sent);
        EXPECT_EQ(outcome.error.code, Error::kBroken);
        EXPECT_NE(outcome.error.text, "");
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.length, kUnknown);
        EXPECT_EQ(outcome.data, "");
        EXPECT_EQ(server.Requests().size(), 1u);
    }
}

TEST(HttpClient, FailureResetsAUsedResponseAndSuccessAUsedError)
{
    RawServer server;
    server.Enqueue(Reply::Json("{}"));
    server.Enqueue(Reply().Close());
    CHttpClientResponse response;
    Error error;
    ASSERT_TRUE(HttpClient::Send(Post(server.Base(), "{}"), &response, &error));
    ASSERT_FALSE(HttpClient::Send(Post(server.Base(), "{}"), &response, &error));
    EXPECT_EQ(response.GetStatusCode(), 0);
    EXPECT_EQ(response.GetContentLength(), kUnknown);
    ASSERT_TRUE(HttpClient::Send(Post(server.Base(), "{}"), &response, &error));
    EXPECT_EQ(error.code, Error::kNone);
    EXPECT_EQ(error.text, "");
    EXPECT_TRUE(HttpClient::Send(Post(server.Base(), "{}"), &response, nullptr));
    EXPECT_FALSE(HttpClient::Send(Post(server.Base(), "{}"), nullptr, nullptr));
}

// Each server below stalls in one phase; only the time-out of that phase is short.
TEST(HttpClient, EachTimeoutEndsItsPhase)
{
    const std::string answer = Reply::HttpBytes(200, std::string(1000, 'x'));
    const struct {
        const char* what;
        Reply onAccept;
        Reply reply;
        std::size_t dataSize = 2;
        int receive = 300;
        int send = 20000;
    } cases[] = {
        {"never answers", {}, Reply().Hang()},
        {"drips its head", {}, Reply().Drip(answer, 20ms)},
        {"drips its body", {}, Reply().Send(kStatus + "\r\n").Drip(answer, 20ms)},
        {"stops in its body", {}, Reply().Send(answer.substr(0, 200)).Hang()},
        {"sends interim answers", {}, Reply().Send("HTTP/1.1 100 Continue\r\n\r\n").Hang()},
        {"never reads", Reply().Hang(), {}, 64u << 20, 20000, 300},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        RawServer server;
        server.SetReceiveBuffer(4096);
        server.SetOnAccept(one.onAccept);
        server.SetDefault(one.reply);
        CHttpClientRequest request = Post(server.Base() + "/x", std::string(one.dataSize, 'x'));
        SetTimeouts(request, one.receive, one.send, 20000);
        const Outcome outcome = Send(request);
        EXPECT_FALSE(outcome.sent);
        EXPECT_EQ(outcome.error.code, Error::kTimeout) << outcome.error.text;
        EXPECT_EQ(outcome.data, "");
        EXPECT_GE(outcome.time, 290ms);
        EXPECT_LT(outcome.time, 5000ms);
    }
}

TEST(HttpClient, ConnectionTimeoutEndsConnectingAndHandshaking)
{
    nexwire::loopback::DeafListener deaf;
    RawServer silent;
    silent.SetOnAccept(Reply().Hang());
    std::vector<std::string> addresses{"https://127.0.0.1:" + std::to_string(silent.Port())};
    if (deaf.Works()) {
        addresses.push_back("http://127.0.0.1:" + std::to_string(deaf.Port()));
    }
    for (const std::string& address : addresses) {
        CHttpClientRequest request = Post(address, "{}");
        SetTimeouts(request, 20000, 20000, 300);
        const Outcome outcome = Send(request);
        EXPECT_EQ(outcome.error.code, Error::kTimeout) << outcome.error.text;
        EXPECT_GE(outcome.time, 290ms);
        EXPECT_LT(outcome.time, 5000ms);
    }
}

TEST(HttpClient, SlowAnswersWithinTheTimeoutArrive)
{
    RawServer server;
    server.Enqueue(Reply().Wait(300ms).Drip(Reply::HttpBytes(200, "slow"), 2ms));
    CHttpClientRequest request = Post(server.Base(), "{}");
    SetTimeouts(request, 20000, 50, 5000); // the send time-out ends with sending
    const Outcome outcome = Send(request);
    EXPECT_TRUE(outcome.sent) << outcome.error.text;
    EXPECT_EQ(outcome.data, "slow");
}

TEST(HttpClient, TakesAnAnswerThatComesBeforeTheRequestIsThrough)
{
    RawServer server;
    server.SetReceiveBuffer(4096);
    server.SetOnAccept(Reply().Send(Reply::HttpBytes(413, "too much", {"Connection: close"})).Hang());
    CHttpClientRequest request = Post(server.Base(), std::string(32u << 20, 'x'));
    SetTimeouts(request, 5000, 5000, 5000);
    const Outcome outcome = Send(request);
    EXPECT_TRUE(outcome.sent) << outcome.error.text;
    EXPECT_EQ(outcome.status, 413);
    EXPECT_EQ(outcome.data, "too much");
}

TEST(HttpClient, RefusesWhatCannotBeSentBeforeConnecting)
{
    RawServer server;
    const std::string base = server.Base();
    const std::string port = ":" + std::to_string(server.Port());
    std::vector<CHttpClientRequest> requests;
    for (const std::string& address : std::initializer_list<std::string>{
             "", "/videoWall/v1/x", "127.0.0.1" + port, base + "/a b", base + "/a\r\nX: 1",
             base + std::string("/a\0b", 4), base + "/\x7F", base + "/a#b", "ftp://127.0.0.1" + port, "http://",
             "http://user:secret@127.0.0.1" + port, "http://127.0.0.1:99999/", "file:///etc/hostname" + port,
             base + "/" + std::string(100000, 'x')}) {
        requests.emplace_back("POST", URL(address));
    }
    for (const std::string method : {"", "PO ST", "POST / HTTP/1.1\r\nX:", "GET\n"}) {
        requests.emplace_back(method, URL(base));
    }
    const auto refuseField = [&](const std::string& name, const std::string& value) {
        requests.push_back(Post(base, "{}"));
        requests.back().AddHeaderField(name, value);
    };
    for (const std::string value : {"a\r\nY: b", "a\n", "\x7F"}) {
        refuseField("X", value);
    }
    refuseField("X", std::string("a\0", 2));
    for (const std::string name : {"X Y", "", "X:", "X\r\nY"}) {
        refuseField(name, "1");
    }
    for (const std::string length : {"3", "-1", "2, 2", ""}) {
        refuseField("content-length", length);
    }
    refuseField("User-Agent", "\r");
    refuseField("Content-Type", "a\nb");
    refuseField("Transfer-Encoding", "chunked");
    refuseField("expect", "100-continue");
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        const Outcome outcome = Send(requests[i]);
        EXPECT_FALSE(outcome.sent);
        EXPECT_EQ(outcome.error.code, Error::kBadRequest) << outcome.error.text;
        EXPECT_EQ(outcome.error.text.find("secret"), std::string::npos);
    }
    EXPECT_EQ(server.Connections(), 0u);
}

TEST(HttpClient, RefusedConnectionIsAConnectError)
{
    const Outcome outcome = Send(Post("http://127.0.0.1:" + std::to_string(nexwire::loopback::ClosedPort()), "{}"));
    EXPECT_FALSE(outcome.sent);
    EXPECT_EQ(outcome.error.code, Error::kConnect);
}

TEST(HttpClient, KeepsConnectionsPerThreadUntilItEnds)
{
    RawServer server;
    RawServer other;
    std::thread([&] {
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(Send(Post(server.Base(), "{}")).sent);
            EXPECT_TRUE(Send(Post(other.Base(), "{}")).sent);
        }
        EXPECT_EQ(server.Connections(), 1u);
        EXPECT_EQ(other.Connections(), 1u);
        std::thread([&] { EXPECT_TRUE(Send(Post(server.Base(), "{}")).sent); }).join();
        EXPECT_EQ(server.Connections(), 2u);
        EXPECT_TRUE(server.WaitForOpen(1));
    }).join();
    EXPECT_TRUE(server.WaitForOpen(0));
    EXPECT_TRUE(other.WaitForOpen(0));
}

TEST(HttpClient, ReplacesAKeptConnectionThatTheServerClosed)
{
    RawServer server;
    server.SetDefault(Reply().Send(Reply::HttpBytes(200, "{}")).Close());
    for (int i = 0; i < 3; ++i) {
        const Outcome outcome = Send(Post(server.Base(), "{}"));
        EXPECT_TRUE(outcome.sent) << outcome.error.text;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(server.Connections(), 3u);
}

TEST(HttpClient, ServerThatClosesBehindEveryAnswerCostsOneCallAtMost)
{
    RawServer server;
    server.SetDefault(Reply().Send(Reply::HttpBytes(200, "{}")).Close());
    int failed = 0;
    for (int i = 0; i < 1000; ++i) {
        failed += !Send(Post(server.Base(), "{}")).sent;
    }
    EXPECT_LE(failed, 1);
    EXPECT_LE(server.Requests().size(), 1000u) << "nothing is sent twice";
}

TEST(HttpClient, NeverSendsARequestTwice)
{
    for (const Reply& ending : {Reply().Close(), Reply().Reset()}) {
        for (const std::string data : {"", "{\"add\":1}"}) {
            RawServer server;
            server.Enqueue(Reply::Json("{}"));
            server.Enqueue(ending);
            CHttpClientRequest request("POST", URL(server.Base()));
            if (!data.empty()) {
                request.SetData(data);
            }
            ASSERT_TRUE(Send(request).sent);
            const Outcome outcome = Send(request); // on the kept connection, read by the server, never answered
            EXPECT_FALSE(outcome.sent);
            EXPECT_EQ(outcome.error.code, Error::kBroken) << outcome.error.text;
            EXPECT_EQ(server.Requests().size(), 2u);
            EXPECT_TRUE(Send(request).sent);
            EXPECT_EQ(server.Requests().size(), 3u);
        }
    }
}

TEST(HttpClient, BoundsTheSizeOfAnswers)
{
    const std::string body(1001, 'x');
    const Reply replies[] = {Reply::Http(200, body), Reply::Chunked(body, 100),
                             Reply().Send(kStatus + "\r\n" + body).Close(),
                             Reply().Send(kStatus + "Content-Length: 99999999999\r\n\r\n").Hang()};
    for (const Reply& reply : replies) {
        RawServer server;
        server.Enqueue(reply);
        CHttpClientRequest request = Post(server.Base(), "{}");
        request.SetMaxResponseSize(1000);
        const Outcome outcome = Send(request);
        EXPECT_FALSE(outcome.sent);
        EXPECT_EQ(outcome.error.code, Error::kTooLarge) << outcome.error.text;
        EXPECT_EQ(outcome.data, "");
        EXPECT_LT(outcome.time, 4000ms);
    }
    RawServer server;
    server.Enqueue(Reply::Http(200, body));
    CHttpClientRequest request = Post(server.Base(), "{}");
    request.SetMaxResponseSize(body.size());
    EXPECT_EQ(Send(request).data, body);
}

TEST(HttpClient, IgnoresProxiesOfTheEnvironment)
{
    const std::string proxy = "http://127.0.0.1:" + std::to_string(nexwire::loopback::ClosedPort());
    const test_support::Variable http("http_proxy", proxy);
    const test_support::Variable all("all_proxy", proxy);
    RawServer server;
    EXPECT_TRUE(Send(Post(server.Base(), "{}")).sent);
}

TEST(HttpClient, ThreadsDoNotMixTheirAnswers)
{
    RawServer server;
    server.SetHandler([](const nexwire::loopback::RawRequest& request) { return Reply::Http(200, request.body); });
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 8; ++thread) {
        threads.emplace_back([&, thread] {
            for (int i = 0; i < 25; ++i) {
                const std::string data = std::to_string(thread) + ":" + std::to_string(i);
                EXPECT_EQ(Send(Post(server.Base(), data)).data, data);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(server.Connections(), 8u);
}

} // namespace
