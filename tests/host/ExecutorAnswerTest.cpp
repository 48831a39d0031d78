#include <fstream>
#include <tuple>

#include "HostTestKit.h"
#include "support/Variable.h"

namespace host_test {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(ExecutorAnswer, StatusDecidesAndTheBodyStays)
{
    RawServer server;
    HttpRequestExecutor executor(At(server.Base()));
    HttpExecutorOptions lenientOptions = At(server.Base());
    lenientOptions.anyStatusIsAnswer = true;
    HttpRequestExecutor lenient(lenientOptions);

    const std::string envelope = R"({"code":"1-404","msg":"no such group"})";
    for (const int status : {200, 201, 299}) {
        server.Enqueue(Reply::Http(status, envelope));
        ExpectAnswer(Call(executor, Request(1, "/g", "{}")), envelope);
    }
    for (const int status : {300, 400, 401, 404, 409, 500, 503}) {
        server.Enqueue(Reply::Http(status, envelope, {"X-Trace: 17"}));
        const Outcome outcome = Call(executor, Request(1, "/g", "{}"));
        EXPECT_FALSE(outcome.answered);
        EXPECT_EQ(outcome.error.category, kHttpStatusCategory);
        EXPECT_EQ(outcome.error.number, status);
        EXPECT_EQ(outcome.error.text, "PUT /g: status " + std::to_string(status) +
                                          " from 127.0.0.1:" + std::to_string(server.Port()) + ": " + envelope);
        EXPECT_EQ(outcome.response.body, envelope);
        EXPECT_EQ(outcome.response.headers.at("X-Trace"), "17");

        server.Enqueue(Reply::Http(status, envelope));
        ExpectAnswer(Call(lenient, Request(1, "/g", "{}")), envelope);
        server.Enqueue(Reply::Http(status, ""));
        EXPECT_FALSE(Call(lenient, Request(1, "/g", "{}")).answered) << "an envelope needs a body";
    }
    server.Enqueue(Reply().Send("HTTP/1.1 204 No Content\r\n\r\n"));
    ExpectAnswer(Call(executor, Request(3, "/g", "{}")), "");
    EXPECT_EQ(server.Connections(), 2U) << "a failed status does not cost the connection";
}

TEST(ExecutorAnswer, RedirectIsNotFollowed)
{
    RawServer server;
    HttpRequestExecutor executor(At(server.Base()));
    server.Enqueue(Reply::Http(307, "", {"Location: /elsewhere?ticket=geheim"}));
    const Outcome outcome = Call(executor, Request(1, "/g", "{}"));
    EXPECT_EQ(outcome.error.number, 307);
    EXPECT_THAT(outcome.error.text, HasSubstr("redirect to " + server.Base() + "/elsewhere not followed"));
    EXPECT_EQ(server.Requests().size(), 1U);
    server.Enqueue(Reply::Http(302, "", {"Location: https://user:geheim@elsewhere.example/x"}));
    EXPECT_THAT(Call(executor, Request(1, "/g", "{}")).error.text,
                HasSubstr("redirect to https://***@elsewhere.example/x"));
}

TEST(ExecutorAnswer, ErrorTextQuotesNoSecretAndNoWholeBody)
{
    RawServer server;
    HttpRequestExecutor executor(At(server.Base()));
    server.Enqueue(
        Reply::Http(500, "{\"password\":\"geheim\",\n\x1B[2J\xC2\x9B\"msg\":\"" + std::string(5000, 'm') + "\"}"));
    const Outcome outcome = Call(executor, Request(2, "/g"));
    EXPECT_THAT(outcome.error.text, Not(HasSubstr("geheim")));
    EXPECT_THAT(outcome.error.text, HasSubstr("\"password\":\"***\""));
    EXPECT_LT(outcome.error.text.size(), 400U);
    EXPECT_THAT(outcome.error.text, HasSubstr(R"(,\n\x1B[2J\u009B"msg")")) << "nothing moves the reader's cursor";
    EXPECT_THAT(outcome.response.body, HasSubstr("geheim")) << "only the text is redacted";
}

TEST(ExecutorAnswer, FieldsAreThoseOfTheFinalAnswerAsSent)
{
    RawServer server;
    HttpRequestExecutor executor(At(server.Base()));
    server.Enqueue(Reply().Send("HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\n"
                                "HTTP/1.1 103 Early Hints\r\nLink: x\r\n\r\n"
                                "HTTP/1.1 200 OK\r\ncontent-TYPE:image/jpeg\r\nContent-Range:  bytes 0-2/9 \t\r\n"
                                "X-Twice: one\r\nX-Twice: two\r\nX-Empty:\r\nX-Long: a\r\n  b\r\n"
                                "Transfer-Encoding: chunked\r\n\r\n"
                                "3\r\nabc\r\n0\r\nX-Twice: trailer\r\n\r\n"));
    const Outcome outcome = Call(executor, Request(0, "/p"));
    ExpectAnswer(outcome, "abc");
    const std::map<std::string, std::string> expected = {{"content-TYPE", "image/jpeg"},
                                                         {"Content-Range", "bytes 0-2/9"},
                                                         {"X-Twice", "two"},
                                                         {"X-Empty", ""},
                                                         {"X-Long", "a b"},
                                                         {"Transfer-Encoding", "chunked"}};
    EXPECT_EQ(outcome.response.headers, expected);
}

TEST(ExecutorAnswer, EveryByteArrivesHoweverItIsFramed)
{
    RawServer server;
    HttpRequestExecutor executor(At(server.Base()));
    std::string body;
    for (int i = 0; i < 100000; ++i) {
        body += static_cast<char>(i * 7 % 256);
    }
    server.Enqueue(Reply::Http(200, body));
    server.Enqueue(Reply::Chunked(body, 777));
    server.Enqueue(Reply().Send("HTTP/1.1 200 OK\r\n\r\n" + body).Close());
    server.Enqueue(Reply().Send("HTTP/1.0 200 OK\r\n\r\n" + body).Close());
    server.Enqueue(Reply().Drip(Reply::HttpBytes(200, "abc"), 1ms));
    server.Enqueue(Reply().Wait(60ms).Send(Reply::HttpBytes(200, "late")));
    for (int i = 0; i < 4; ++i) {
        ExpectAnswer(Call(executor, Request(0, "/p")), body);
    }
    ExpectAnswer(Call(executor, Request(0, "/p")), "abc");
    // 0 and less stand for the default, not for "at once".
    ExpectAnswer(Call(executor, Request(0, "/p", "", 0)), "late");
    server.Enqueue(Reply().Wait(60ms).Send(Reply::HttpBytes(200, "late")));
    ExpectAnswer(Call(executor, Request(0, "/p", "", -5)), "late");
}

TEST(ExecutorAnswer, BrokenAnswersFailAndLeaveNothing)
{
    struct Row {
        const char* what;
        Reply reply;
        HostError error;
        std::string part;
    };
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n";
    const std::string dripped = head + std::string(20, 'x');
    const Row rows[] = {
        {"truncated", Reply().Send(head + "0123456789").Close(), HostError::AnswerIncomplete, "bytes of the answer"},
        {"cut in a chunk", Reply().Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nabc").Close(),
         HostError::AnswerIncomplete, ""},
        {"reset in the body", Reply().Send(head + "0123").Wait(30ms).Reset(), HostError::AnswerIncomplete, ""},
        {"closed at once", Reply().Close(), HostError::AnswerIncomplete, "without an answer"},
        {"reset at once", Reply().Reset(), HostError::AnswerIncomplete, ""},
        {"head cut", Reply().Send("HTTP/1.1 200 OK\r\n").Close(), HostError::AnswerIncomplete, "within the head"},
        {"head cut behind a field", Reply().Send("HTTP/1.1 200 OK\r\nX: y\r\n").Close(), HostError::AnswerIncomplete,
         "within the head"},
        {"interim answer and end", Reply().Send("HTTP/1.1 100 Continue\r\n\r\n").Close(), HostError::AnswerIncomplete,
         ""},
        {"another protocol", Reply().Send("220 mail.example ESMTP ready\r\n").Close(), HostError::AnswerMalformed, ""},
        {"declared too long", Reply().Send("HTTP/1.1 200 OK\r\nContent-Length: 1001\r\n\r\n"),
         HostError::AnswerTooLarge, "longer than 1000 bytes"},
        {"declared absurdly", Reply().Send("HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775000\r\n\r\n"),
         HostError::AnswerTooLarge, ""},
        {"too long in chunks", Reply::Chunked(std::string(1001, 'x'), 100), HostError::AnswerTooLarge, ""},
        {"too long to the end", Reply().Send("HTTP/1.1 200 OK\r\n\r\n" + std::string(1001, 'x')),
         HostError::AnswerTooLarge, ""},
        {"silent", Reply().Hang(), HostError::DeadlinePassed, "no complete answer within 150 ms (received 0 bytes)"},
        {"half an answer", Reply().Send(head + "0123").Hang(), HostError::DeadlinePassed, "(received 43 bytes)"},
        {"dripping fields", Reply().Drip(dripped, 20ms), HostError::DeadlinePassed, "within 150 ms"},
        {"dripping body", Reply().Send(head).Drip("0123456789abcdefghij", 20ms), HostError::DeadlinePassed, ""},
        {"interim answers only", Reply().Send("HTTP/1.1 100 Continue\r\n\r\n").Hang(), HostError::DeadlinePassed, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RawServer server;
        server.Enqueue(row.reply);
        HttpExecutorOptions options = At(server.Base());
        options.maxResponseBytes = 1000;
        HttpRequestExecutor executor(options);
        const bool timed = row.error == HostError::DeadlinePassed;
        const Outcome outcome = Call(executor, Request(2, "/p", "{}", timed ? 150 : 10000));
        ExpectFailure(outcome, row.error, row.part);
        EXPECT_THAT(outcome.error.text, HasSubstr("POST /p: "));
        EXPECT_EQ(server.Requests().size(), 1U);
        if (timed) {
            EXPECT_GE(outcome.took, 140ms);
        }
        EXPECT_LT(outcome.took, 2s);
        ExpectAnswer(Call(executor, Request(2, "/p", "{}")), "{}");
    }
}

// Each of these would be read differently by somebody on the way, or says what was never asked for.
TEST(ExecutorAnswer, AnswersThatCanBeReadInTwoWaysAreMalformed)
{
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    const std::string four = "Content-Length: 4\r\n";
    const std::string chunks = "\r\n4\r\nbody\r\n0\r\n\r\n";
    const std::pair<std::string, const char*> rows[] = {
        {ok + four + "Content-Length: 3\r\n\r\nbody", "two different Content-Length values"},
        {ok + "Content-Length: 4, 4\r\n\r\nbody", "Content-Length"},
        {ok + "Content-Length: +4\r\n\r\nbody", "Content-Length"},
        {ok + "Content-Length: \r\n\r\nbody", "Content-Length"},
        {ok + "Content-Length : 4\r\n\r\nbody", ""},
        {ok + "Content-Length: 4\r\n 2\r\n\r\nbody", "goes on in a second line"},
        {ok + "Transfer-Encoding: chunked, chunked\r\n" + chunks, "transfer encoding"},
        {ok + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n" + chunks, "transfer encoding"},
        {ok + "Transfer-Encoding: gzip\r\n\r\nbody", "transfer encoding"},
        {ok + "Transfer-Encoding: identity\r\n" + four + "\r\nbody", "transfer encoding"},
        {"HTTP/1.1 200 OK\nContent-Length: 4\n\nbody", "CR and LF"},
        {ok + "Content-Length: 4\n\r\nbody", "CR and LF"},
        {ok + "X: a\rContent-Length: 9\r\n" + four + "\r\nbody", "control character"},
        {"HTTP/2 200 OK\r\n" + four + "\r\nbody", ""}, // Some libcurls refuse it before us.
        {"HTTP/1.1 20 OK\r\n" + four + "\r\nbody", ""},
        {"HTTP/1.1 101 Switching Protocols\r\nUpgrade: x\r\n\r\n", "protocol that nobody asked for"},
    };
    for (const auto& [answer, part] : rows) {
        SCOPED_TRACE(answer);
        RawServer server;
        server.Enqueue(Reply().Send(answer).Hang());
        HttpRequestExecutor executor(At(server.Base()));
        const Outcome outcome = Call(executor, Request(1, "/p", "{}"));
        ExpectFailure(outcome, HostError::AnswerMalformed, part);
        EXPECT_LT(outcome.took, 2s);
        EXPECT_TRUE(server.WaitForOpen(0)) << "such a connection is not used again";
    }
    // Not wrong, but not a connection to go on with.
    RawServer server;
    HttpRequestExecutor executor(At(server.Base()));
    server.Enqueue(Reply().Send(ok + "Transfer-Encoding: chunked\r\nContent-Length: 99\r\n" + chunks));
    server.Enqueue(Reply().Send(ok + four + four + "\r\nbody"));
    ExpectAnswer(Call(executor, Request(0, "/p")), "body");
    ExpectAnswer(Call(executor, Request(0, "/p")), "body");
    ExpectAnswer(Call(executor, Request(0, "/p")), "{}");
    EXPECT_EQ(server.Connections(), 2U);
}

TEST(ExecutorAnswer, AnswerToARequestThatWasStillGoingOutIsRead)
{
    for (const int status : {200, 413}) {
        for (const bool closes : {false, true}) {
            SCOPED_TRACE(std::to_string(status) + (closes ? ", closed" : ", kept open"));
            RawServer server;
            server.SetReceiveBuffer(4096);
            const Reply answer = Reply().Send(Reply::HttpBytes(status, "enough"));
            server.SetOnAccept(closes ? Reply(answer).Close() : Reply(answer).Hang());
            HttpExecutorOptions options = At(server.Base());
            options.anyStatusIsAnswer = true;
            HttpRequestExecutor executor(options);
            const Outcome outcome = Call(executor, Request(1, "/p", std::string(32U << 20U, 'x'), 1000));
            ExpectAnswer(outcome, "enough");
        }
    }
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NEXWIRE_SHADOWED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NEXWIRE_SHADOWED
#endif

// Sanitizers hold memory of their own.
#if defined(__linux__) && !defined(NEXWIRE_SHADOWED)
std::size_t KilobytesOf(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;) {
        if (word == name) {
            std::size_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return 0;
}

TEST(ExecutorAnswer, BodyIsHeldAboutOnceWhileItComes)
{
    constexpr std::size_t kSize = 66U << 20U; // Just beyond a doubling.
    RawServer server;
    HttpRequestExecutor executor(At(server.Base()));
    const std::string body(kSize, 'x');
    for (const bool declared : {true, false}) {
        server.Enqueue(declared ? Reply::Http(200, body) : Reply::Chunked(body, 1U << 20U));
        if (!(std::ofstream("/proc/self/clear_refs") << "5" << std::flush)) {
            GTEST_SKIP() << "the peak of this process cannot be reset";
        }
        const std::size_t before = KilobytesOf("VmRSS:");
        const Outcome outcome = Call(executor, Request(0, "/p"));
        const std::size_t peak = KilobytesOf("VmHWM:");
        EXPECT_TRUE(outcome.answered && outcome.response.body == body) << outcome.error.text;
        EXPECT_LT(peak - before, kSize * 3 / 2 / 1024 + 8192) << declared;
    }
}
#endif

TEST(ExecutorAnswer, ExactlyTheCapIsAccepted)
{
    RawServer server;
    HttpExecutorOptions options = At(server.Base());
    options.maxResponseBytes = 1000;
    HttpRequestExecutor executor(options);
    const std::string body(1000, 'x');
    server.Enqueue(Reply::Http(200, body));
    server.Enqueue(Reply::Chunked(body, 300));
    ExpectAnswer(Call(executor, Request(0, "/p")), body);
    ExpectAnswer(Call(executor, Request(0, "/p")), body);
}

TEST(ExecutorAnswer, EndlessHeaderEnds)
{
    RawServer server;
    HttpRequestExecutor executor(At(server.Base()));
    std::string answer = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; i < 40000; ++i) {
        answer += "X-" + std::to_string(i) + ": " + std::string(30, 'x') + "\r\n";
    }
    server.Enqueue(Reply().Send(answer).Hang());
    const Outcome outcome = Call(executor, Request(0, "/p", "", 5000));
    ExpectFailure(outcome, HostError::AnswerTooLarge, "header of 127.0.0.1");
    EXPECT_LT(outcome.took, 4s);
    server.Enqueue(Reply().Send("HTTP/1.1 200 OK\r\nX: " + std::string(150000, 'x') + "\r\n\r\n").Hang());
    ExpectFailure(Call(executor, Request(0, "/p", "", 5000)), HostError::AnswerTooLarge,
                  "a line in the header of 127.0.0.1");
}

TEST(ExecutorAnswer, UnreachableServersAreToldApart)
{
    const std::uint16_t closed = ClosedPort();
    HttpRequestExecutor refused(At(closed));
    ExpectFailure(Call(refused, Request(0, "/p")), HostError::ConnectFailed,
                  "could not connect to 127.0.0.1:" + std::to_string(closed) +
                      " (Connection refused); is the platform running?");

    HttpRequestExecutor nameless(At("http://no-such-name.invalid"));
    ExpectFailure(Call(nameless, Request(0, "/p", "", 3000)), HostError::ResolveFailed, "no-such-name.invalid");

    RawServer refusing;
    refusing.SetDefault(Reply::Http(403, "no"));
    RawServer closing;
    closing.SetDefault(Reply().Close());
    const std::string absent = "127.0.0.1:" + std::to_string(ClosedPort());
    HttpExecutorOptions options;
    for (const auto& [base, proxy, part] :
         {std::make_tuple("http", "http://user:geheim@" + absent, "could not connect to the proxy " + absent),
          std::make_tuple("https", "http://user:geheim@" + absent, "could not connect to the proxy " + absent),
          std::make_tuple("http", "user:geheim@" + absent, "could not connect to the proxy " + absent),
          std::make_tuple("https", refusing.Base(), std::string("refused to lead to 127.0.0.1:1 with status 403")),
          std::make_tuple("https", closing.Base(), std::string("does not lead to 127.0.0.1:1"))}) {
        options = At(base + std::string("://127.0.0.1:1"));
        options.proxy = proxy;
        HttpRequestExecutor proxied(options);
        const Outcome outcome = Call(proxied, Request(0, "/p"));
        ExpectFailure(outcome, HostError::ConnectFailed, part);
        EXPECT_THAT(outcome.error.text, HasSubstr("nothing was sent"));
        EXPECT_THAT(outcome.error.text, Not(HasSubstr("geheim")));
        EXPECT_THAT(outcome.error.text, Not(HasSubstr("platform running"))) << "nobody knows that";
    }

    const DeafListener deaf;
    if (!deaf.Works()) {
        GTEST_SKIP() << "this system refuses where it should be silent";
    }
    options = At(deaf.Port());
    options.connectTimeoutMs = 100;
    HttpRequestExecutor slow(options);
    Outcome late = Call(slow, Request(0, "/p", "", 5000));
    ExpectFailure(late, HostError::ConnectFailed, "within 100 ms");
    EXPECT_LT(late.took, 2s);
    late = Call(slow, Request(0, "/p", "", 50));
    ExpectFailure(late, HostError::DeadlinePassed,
                  "no connection to 127.0.0.1:" + std::to_string(deaf.Port()) + " within 50 ms");
    EXPECT_LT(late.took, 2s);
}

TEST(ExecutorAnswer, DeadlineHoldsWhileTheServerDoesNotRead)
{
    RawServer server;
    server.SetReceiveBuffer(4096);
    server.SetOnAccept(Reply().Hang());
    HttpRequestExecutor executor(At(server.Base()));
    const Outcome outcome = Call(executor, Request(1, "/p", std::string(16U << 20U, 'x'), 150));
    ExpectFailure(outcome, HostError::DeadlinePassed);
    EXPECT_LT(outcome.took, 2s);
}

TEST(ExecutorAnswer, EnvironmentDoesNotChooseAProxy)
{
    const std::string dead = "http://127.0.0.1:" + std::to_string(ClosedPort());
    const test_support::Variable http("http_proxy", dead);
    const test_support::Variable all("all_proxy", dead);
    RawServer server;
    HttpRequestExecutor executor(At(server.Base()));
    ExpectAnswer(Call(executor, Request(0, "/p")), "{}");
}

TEST(ExecutorAnswer, ProxyReceivesTheWholeAddress)
{
    RawServer proxy;
    HttpExecutorOptions options = At("http://platform.invalid:8080/gate");
    options.proxy = proxy.Base();
    HttpRequestExecutor executor(options);
    ExpectAnswer(Call(executor, Request(1, "/p/%2f/\xc3\xa4", "{}")), "{}");
    EXPECT_EQ(proxy.Requests().back().target, "http://platform.invalid:8080/gate/p/%2f/\xc3\xa4");
}

} // namespace
} // namespace host_test
