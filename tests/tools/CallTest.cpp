#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Process.h"
#include "tests/support/Regex.h"

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace test {
namespace {

TEST(Call, PrintsTheResultAloneOnStandardOutput)
{
    const ProcessResult empty = Nexwire({"call", "queryAccessGroups"});
    EXPECT_EQ(0, empty.code);
    EXPECT_EQ("{\n  \"accessGroupQueryResponseList\": []\n}\n", empty.out);
    EXPECT_THAT(empty.err, AllOf(HasSubstr("local platform"), HasSubstr("envelope 0-0"),
                                 HasSubstr("POST /7730/v1/accessController/accessGroups")));

    // Numbers stay numbers, on one line where that is wanted.
    const ProcessResult added = Nexwire({"call", "addAccessGroup", R"(accessGroupAddParam={"name":"n"})", "--compact"});
    EXPECT_EQ(0, added.code);
    EXPECT_THAT(added.out, IsOfForm("\\{\"groupGuid\":\"[0-9A-F]{32}\",\"code\":0\\}\n"));
}

TEST(Call, KeepsStateInADatabaseAndTakesBodiesFromFilesAndPipes)
{
    const Folder folder;
    const std::string database = folder.Path("site.db");
    ProcessOptions piped;
    piped.input = R"({"accessGroupAddParam":{"name":"piped"}})";
    EXPECT_EQ(0, Nexwire({"call", "addAccessGroup", "--db", database, "--body", "-"}, piped).code);
    const std::string file = folder.Write("body.json", R"({"name":"from a file"})");
    EXPECT_EQ(0, Nexwire({"call", "addAccessGroup", "--db", database, "--body", file}).code);
    EXPECT_THAT(Nexwire({"call", "queryAccessGroups", "--db", database}).out,
                AllOf(HasSubstr("\"name\": \"piped\""), HasSubstr("\"name\": \"from a file\"")));
}

TEST(Call, ARefusalOfThePlatformIsFalseWithItsReason)
{
    const ProcessResult result = Nexwire({"call", "modifyAccessGroupName", "groupGuid=none", "name=n"});
    EXPECT_EQ(4, result.code);
    EXPECT_EQ("", result.out);
    EXPECT_THAT(result.err, AllOf(HasSubstr("returned false, refused"), HasPart("envelope [1-9][0-9]*-[1-9]")));
}

TEST(Call, AnAmbiguousOverloadIsRefusedAndListed)
{
    const ProcessResult result = Nexwire({"call", "getConfigRequest", "deviceGuid=d", "condition="});
    EXPECT_EQ(2, result.code);
    EXPECT_EQ("", result.out);
    EXPECT_THAT(result.err, AllOf(HasSubstr("\n  cfginterface::getConfigRequest(SnapConfig)\n"),
                                  HasSubstr("\n  cfginterface::getConfigRequest(RS485Parameters)\n")));
    EXPECT_EQ(0, Nexwire({"call", "getConfigRequest(SnapConfig)", "deviceGuid=AC000000000000000000000000000001",
                          "condition=1"})
                     .code);
}

TEST(Call, PagesGoOnToTheEndOneElementALine)
{
    const Folder folder;
    const std::string database = folder.Path("site.db");
    std::string persons;
    for (int i = 1; i <= 57; ++i) {
        persons += (i == 1 ? "" : ",") + std::string(R"({"basic":{"name":"Clone )") + std::to_string(i) + "\"}}";
    }
    const std::string body = folder.Write("persons.json", R"({"personnelInfoList":[)" + persons + "]}");
    ASSERT_EQ(0, Nexwire({"call", "AddPersonComm", "unusedSid=", "--db", database, "--body", body}).code);
    const std::string query = folder.Write("query.json", R"({"name":"Clone","pageSize":20})");
    const std::vector<std::string> find = {
        "call",     "FindPersonsComm",       "unusedSid=", "--db", database, "--body", query, "--pages",
        "--record", folder.Path("exchanges")};
    const ProcessResult all = Nexwire(find);
    EXPECT_EQ(0, all.code) << all.err;
    EXPECT_EQ(57, std::count(all.out.begin(), all.out.end(), '\n'));
    EXPECT_THAT(all.out, AllOf(StartsWith("{\"basic\":{"), HasSubstr("\"Clone 1\""), HasSubstr("\"Clone 57\"")));
    // Three pages, and none beyond the last.
    const std::string exchanges = folder.Read("exchanges");
    EXPECT_THAT(exchanges, AllOf(HasSubstr(R"(\"pageNo\":\t3)"), Not(HasSubstr(R"(\"pageNo\":\t4)"))));

    const ProcessResult none = Nexwire({"call", "queryAccessGroups", "--pages"});
    EXPECT_EQ(2, none.code);
    EXPECT_THAT(none.err, HasSubstr("pageNo"));
}

TEST(Call, FollowsASynchronisationToItsEnd)
{
    const Folder folder;
    const std::string database = folder.Path("site.db");
    const std::string body = folder.Write("query.json", "{}");
    const ProcessResult started =
        Nexwire({"call", "SynchronousFromDevice", "deviceGuid=AC000000000000000000000000000001", "--body", body, "--db",
                 database, "--compact"});
    const std::size_t at = started.out.find("taskGuid");
    ASSERT_NE(at, std::string::npos) << started.out;
    const std::string task = started.out.substr(started.out.find_first_of("0123456789ABCDEF", at + 8), 32);
    const ProcessResult done =
        Nexwire({"call", "SynchronousProgressComm", "taskGuid=" + task, "--db", database, "--follow"});
    EXPECT_EQ(0, done.code) << done.err;
    EXPECT_THAT(done.out, HasSubstr("\"finished\": true"));
    EXPECT_THAT(done.err, HasSubstr("nexwire: 100 %\n"));

    EXPECT_EQ(4, Nexwire({"call", "SynchronousProgressComm", "taskGuid=none", "--follow"}).code);
    EXPECT_EQ(2, Nexwire({"call", "queryAccessGroups", "--follow"}).code);
}

TEST(DryRun, ShowsTheRecordByteForByte)
{
    const ProcessResult named =
        Nexwire({"call", "modifyAccessGroupName", "groupGuid=a%2Fb", "name=Tag \"1\"", "--dry-run"});
    EXPECT_EQ(0, named.code);
    EXPECT_EQ("", named.err);
    EXPECT_EQ("PUT /7730/v1/accessController/accessGroups/a%2Fb\n"
              "method code: 1\n"
              "time-out: 40000 ms\n"
              "\n"
              "{\n\t\"accessGroupModifyParam\":\t{\n\t\t\"name\":\t\"Tag \\\"1\\\"\"\n\t}\n}\n",
              named.out);

    // What the user adds, and a text that begins with the sign for elsewhere.
    const ProcessResult added = Nexwire({"call", "CAccessGroupComm::getAccessGroup", "groupGuid=@@x", "--dry-run",
                                         "--timeout", "7", "--header", "X-Site=north", "--header", "X-Lane=2"});
    EXPECT_EQ("POST /7730/v1/accessController/accessGroups/@x\nmethod code: 2\ntime-out: 7 ms\n"
              "added header X-Lane: 2\nadded header X-Site: north\n",
              added.out);

    const ProcessResult wall = Nexwire({"call", "notifyLoginStatus", "loggedIn=true", "--dry-run"});
    EXPECT_EQ(0, wall.code);
    EXPECT_THAT(wall.out, AllOf(StartsWith("POST /videoWall/v1/"), HasSubstr("straight to the video wall service")));
}

TEST(Secrets, AreNotTakenFromTheCommandLine)
{
    const std::vector<std::vector<std::string>> refused = {
        {"call", "CEncryptionComm", "sid=swordfish", R"(encryptionInfo={})"},
        {"call", "CTWDeviceCommon::addDevice", R"(deviceLoginParam={"password":"swordfish"})"},
        {"call", "CAccessGroupComm::getAccessGroup", "groupGuid=a", "--header", "SID=swordfish"},
        {"call", "CAccessGroupComm::getAccessGroup", "groupGuid=a", "--header", "authorization=swordfish"},
        {"call", "CAccessGroupComm::getAccessGroup", "groupGuid=a", "--proxy", "http://user:swordfish@127.0.0.1:1"},
    };
    for (const std::vector<std::string>& arguments : refused) {
        SCOPED_TRACE(arguments[2] + " " + arguments.back());
        const ProcessResult result = Nexwire(arguments);
        EXPECT_EQ(2, result.code);
        EXPECT_THAT(result.err, AllOf(HasSubstr("@env:VARIABLE"), Not(HasSubstr("swordfish"))));
    }
}

TEST(Secrets, FromTheEnvironmentAndFilesReachTheWireButNoOutput)
{
    const Folder folder;
    ProcessOptions options;
    options.environment = {{"NEXWIRE_TEST_SID", "swordfish"}};
    options.input = R"({"plaintextList":["opensesame"]})";
    const std::vector<std::string> call = {"call", "CEncryptionComm", "sid=@env:NEXWIRE_TEST_SID", "--body", "-"};

    std::vector<std::string> dry = call;
    dry.push_back("--dry-run");
    const ProcessResult shown = Nexwire(dry, options);
    EXPECT_EQ(0, shown.code) << shown.err;
    EXPECT_THAT(shown.out,
                AllOf(HasSubstr("header SID: ***"), Not(HasSubstr("swordfish")), Not(HasSubstr("opensesame"))));

    std::vector<std::string> recorded = call;
    recorded.insert(recorded.end(), {"--record", folder.Path("exchanges")});
    const ProcessResult made = Nexwire(recorded, options);
    EXPECT_EQ(0, made.code) << made.err;
    EXPECT_THAT(made.err, AllOf(Not(HasSubstr("swordfish")), Not(HasSubstr("opensesame"))));
    EXPECT_THAT(folder.Read("exchanges"),
                AllOf(HasSubstr("\"SID\":\"***\""), Not(HasSubstr("swordfish")), Not(HasSubstr("opensesame"))));

    // A file loses its one line end.
    const std::string file = folder.Write("guid", "abc\n");
    EXPECT_THAT(Nexwire({"call", "CAccessGroupComm::getAccessGroup", "groupGuid=@file:" + file, "--dry-run"}).out,
                HasSubstr("/accessGroups/abc\n"));
}

TEST(Replay, AnswersWhatWasRecorded)
{
    const Folder folder;
    const std::string file = folder.Path("exchanges");
    const std::string database = folder.Path("site.db");
    ASSERT_EQ(0, Nexwire({"call", "addAccessGroup", R"(accessGroupAddParam={"name":"kept"})", "--db", database}).code);
    const ProcessResult asked = Nexwire({"call", "queryAccessGroups", "--db", database, "--record", file});
    ASSERT_EQ(0, asked.code);
    ASSERT_THAT(asked.out, HasSubstr("kept"));

    const ProcessResult replayed = Nexwire({"call", "queryAccessGroups", "--replay", file});
    EXPECT_EQ(0, replayed.code);
    EXPECT_EQ(asked.out, replayed.out);
    EXPECT_THAT(replayed.err, Not(HasSubstr("local platform")));

    const ProcessResult other = Nexwire({"call", "CAccessGroupComm::getAccessGroup", "groupGuid=x", "--replay", file});
    EXPECT_EQ(3, other.code);
    EXPECT_EQ("", other.out);
}

TEST(Replay, TextsOfTheServerDoNotSteerTheTerminal)
{
    const Folder folder;
    const std::string file = folder.Write(
        "exchanges",
        R"({"time":"","method":2,"path":"/7730/v1/accessController/accessGroups","headers":{},)"
        R"("params":{},"body":"","timeoutMs":40000,"answered":true,"elapsedMs":1,"response":{"headers":{},)"
        R"("body":"{\"code\":\"7-9\",\"msg\":\"bad\\u001b[31m\\u000aFAKE\",\"data\":{}}"}})"
        "\n");
    for (const std::vector<std::string>& more : {std::vector<std::string>{}, {"-v"}, {"--json"}}) {
        std::vector<std::string> arguments = {"call", "queryAccessGroups", "--replay", file};
        arguments.insert(arguments.end(), more.begin(), more.end());
        const ProcessResult result = Nexwire(arguments);
        EXPECT_EQ(4, result.code) << result.err;
        EXPECT_THAT(result.out + result.err, AllOf(HasSubstr("bad"), Not(HasSubstr("\x1b")), Not(HasSubstr("\nFAKE"))));
        if (!more.empty() && more[0] == "--json") {
            EXPECT_THAT(result.out, HasSubstr(R"("bad\u001B[31m\nFAKE")")) << "programs get it as it was";
        }
    }
}

} // namespace
} // namespace test
