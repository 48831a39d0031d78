// What scripts rely on: exit codes, JSON for programs, and what is said where.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "Process.h"

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

namespace test {
namespace {

rapidjson::Document Json(const std::string& text)
{
    rapidjson::Document document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

TEST(Script, EveryOutcomeIsOneJsonObjectWithACodeOfItsOwn)
{
    const struct {
        std::vector<std::string> arguments;
        int code;
        const char* outcome;
    } cases[] = {
        {{"queryAccessGroups"}, 0, "done"},
        {{"modifyAccessGroupName", "groupGuid=none", "name=n"}, 4, "refused"},
        {{"queryAccessGroups", "--server", "http://127.0.0.1:1"}, 3, "no answer"},
        {{"CAccessGroupComm::getAccessGroup"}, 2, "usage"},
        {{"noSuchFunction"}, 2, "usage"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.outcome);
        std::vector<std::string> arguments = {"call", "--json"};
        arguments.insert(arguments.end(), each.arguments.begin(), each.arguments.end());
        const ProcessResult result = Nexwire(arguments);
        EXPECT_EQ(each.code, result.code);
        EXPECT_EQ("", result.err);
        const rapidjson::Document object = Json(result.out);
        ASSERT_TRUE(object.IsObject());
        EXPECT_STREQ(each.outcome, object["outcome"].GetString());
        EXPECT_EQ(each.code == 0, object["result"].IsObject());
        EXPECT_EQ(each.code == 3 || each.code == 4, object["number"].GetInt() != 0);
        EXPECT_NE(0u, object["message"].GetStringLength());
        EXPECT_EQ(each.code != 2, object["path"].GetStringLength() > 0);
        EXPECT_TRUE(object["category"].IsInt() && object["milliseconds"].IsInt());
    }
}

TEST(Script, AFullDiskAndAReaderThatHasGoneAreNoTroubleOfTheServer)
{
    for (const char* const command : {"list", "openapi", "call queryAccessGroups", "describe CSetWiegand"}) {
        SCOPED_TRACE(command);
        const std::string nexwire = NEXWIRE_EXECUTABLE;
        const ProcessResult full = RunProgram({"sh", "-c", nexwire + " " + command + " >/dev/full"});
        EXPECT_EQ(5, full.code);
        EXPECT_THAT(full.err, HasSubstr("cannot write to standard output: No space left"));
    }
    const std::string gone = std::string(NEXWIRE_EXECUTABLE) + " openapi | true; exit ${PIPESTATUS[0]}";
    const ProcessResult pipe = RunProgram({"bash", "-c", gone});
    EXPECT_EQ(5, pipe.code);
    EXPECT_THAT(pipe.err, HasSubstr("Broken pipe"));
}

TEST(Script, QuietSaysNothingAndVerboseShowsTheExchangeWithoutSecrets)
{
    const ProcessResult quiet = Nexwire({"call", "-q", "queryAccessGroups"});
    EXPECT_EQ(0, quiet.code);
    EXPECT_EQ("", quiet.err);
    EXPECT_THAT(Nexwire({"call", "-q", "modifyAccessGroupName", "groupGuid=none", "name=n"}).err, HasSubstr("refused"));
    ProcessOptions options;
    options.input = R"({"plaintextList":["opensesame"]})";
    const ProcessResult loud = Nexwire({"call", "-v", "CEncryptionComm", "sid=", "--body", "-"}, options);
    EXPECT_EQ(0, loud.code) << loud.err;
    EXPECT_THAT(loud.err,
                AllOf(HasSubstr("> PUT /7730/v1/internal/framework/encryption"),
                      HasSubstr("> {\n>   \"encryptionInfo\":"), HasSubstr("\n< "), Not(HasSubstr("opensesame"))));
}

TEST(Script, AddressesLoseTheirPasswordsWhereverTheyShow)
{
    const std::string camera = "rtsp://admin:swordfish@camera/1";
    ProcessOptions options;
    options.environment = {{"NEXWIRE_TEST_CAMERA", camera}};
    const ProcessResult shown =
        Nexwire({"call", "CAccessGroupComm::modifyAccessGroupName", "groupGuid=a", "name=@env:NEXWIRE_TEST_CAMERA",
                 "--header", "X-Cam=@env:NEXWIRE_TEST_CAMERA", "--dry-run"},
                options);
    EXPECT_EQ(0, shown.code) << shown.err;
    EXPECT_THAT(shown.out, AllOf(HasSubstr("X-Cam: rtsp://***@camera/1"), HasSubstr("\"rtsp://***@camera/1\""),
                                 Not(HasSubstr("swordfish"))));
    const ProcessResult called =
        Nexwire({"call", "-v", "CAccessGroupComm::getAccessGroup", "groupGuid=@env:NEXWIRE_TEST_CAMERA"}, options);
    EXPECT_THAT(called.err, AllOf(HasSubstr("rtsp://***@camera"), Not(HasSubstr("swordfish"))));
    EXPECT_EQ(2, Nexwire({"call", "queryAccessGroups", "--header", "X-Cam=" + camera}).code);
}

TEST(Script, ThePathShownIsThatOfTheFunction)
{
    // It encrypts first, and there is nobody to do that.
    ProcessOptions options;
    options.input = R"({"username":"admin","password":"x"})";
    const ProcessResult result = Nexwire({"call", "CAddDevice::request(DeviceResultListData, DeviceAddReq)", "--body",
                                          "-", "--server", "http://127.0.0.1:1"},
                                         options);
    EXPECT_THAT(result.err, AllOf(HasSubstr("/devices\n"), HasSubstr("nothing was sent"),
                                  Not(HasSubstr("/framework/encryption\n"))));
}

TEST(Merge, ChangesOnlyWhatIsGiven)
{
    const Folder folder;
    const std::string database = folder.Path("site.db");
    const auto call = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "call");
        arguments.insert(arguments.end(), {"deviceGuid=AC000000000000000000000000000001", "--db", database});
        return Nexwire(arguments);
    };
    const std::string set = "AcsParamConfig::setNFCConfigRequest";
    const std::string get = "AcsParamConfig::getNFCConfigRequest";
    const rapidjson::Document before = Json(call({get}).out);
    ASSERT_TRUE(before.IsObject());
    const ProcessResult merged = call({set, "--merge", R"(input={"readTimeout":7})"});
    EXPECT_EQ(0, merged.code) << merged.err;
    EXPECT_THAT(merged.err, Not(HasSubstr("warning")));
    const rapidjson::Document after = Json(call({get}).out);
    EXPECT_EQ(7, after["readTimeout"].GetInt());
    for (const auto& member : before.GetObject()) {
        if (member.name != "readTimeout") {
            EXPECT_EQ(member.value, after[member.name]) << member.name.GetString();
        }
    }
    // Without it, it is said.
    const ProcessResult partial = call({set, R"(input={"readTimeout":8})"});
    EXPECT_THAT(partial.err, AllOf(HasSubstr("warning: NFCCfg is given in part"), HasSubstr(get)));
    // Nothing to read it with, and nothing that answers.
    EXPECT_THAT(Nexwire({"call", "CSetWiegand", R"(wiegandModifyParam={"name":"n"})", "--merge"}).err,
                HasSubstr("no function reads a WiegandModifyParam"));
    EXPECT_EQ(3, call({set, "--merge", R"(input={"readTimeout":9})", "--server", "http://127.0.0.1:1"}).code);
    // A question is never given in part.
    EXPECT_THAT(call({get}).err, Not(HasSubstr("in part")));
}

TEST(Finding, StructuresMembersAndComments)
{
    const ProcessResult structure = Nexwire({"describe", "wiegandmodifyparam"});
    EXPECT_EQ(0, structure.code);
    EXPECT_THAT(structure.out, AllOf(HasSubstr("WiegandModifyParam"), HasSubstr("oddBeginBit"),
                                     HasSubstr("Used by\n  CSetWiegand::request")));
    EXPECT_THAT(Nexwire({"describe", "WiegandModifyParm"}).err, HasSubstr("\n  WiegandModifyParam"));
    EXPECT_THAT(Nexwire({"list", "oddbeginbit"}).out, HasSubstr("CSetWiegand"));
    EXPECT_THAT(Nexwire({"list", "superpassword"}).out, HasSubstr("setAcsDoorParamRequest"));

    const rapidjson::Document rows = Json(Nexwire({"list", "wiegands", "--json"}).out);
    ASSERT_TRUE(rows.IsArray());
    bool found = false;
    for (const auto& row : rows.GetArray()) {
        found = found || (row["function"] == "CSetWiegand::request" && row["method"] == 1 && row["verb"] == "PUT");
    }
    EXPECT_TRUE(found);
    const rapidjson::Document page = Json(Nexwire({"describe", "CSetWiegand", "--json"}).out);
    EXPECT_STREQ("/7730/v1/accessController/wiegands", page["path"].GetString());
    EXPECT_EQ(page["arguments"].Size(), 2u);
    EXPECT_STREQ("wiegandModifyParam", page["structures"][1]["root"].GetString());
}

} // namespace
} // namespace test
