#include <chrono>
#include <random>

#include <gtest/gtest.h>

#include <keel/Encrypt.h>
#include <keel/Redact.h>

namespace {

using Keel::CRedactor;

/// The text as it stands inside a JSON text, quotes included.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
        case '\\':
            quoted += '\\';
            quoted += c;
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            quoted += c;
        }
    }
    return quoted + '"';
}

/// JSON carried as a text inside JSON, `levels` times over.
std::string Nested(std::string json, int levels)
{
    for (int i = 0; i < levels; ++i) {
        json = "{\"inBuffer\":" + Quoted(json) + ",\"password\":\"outer-hunter2\",\"after\":1}";
    }
    return json;
}

std::string Carried(const std::string& json)
{
    return R"({"inBuffer":")" + Keel::Encrypt::Base64Encode(json) + R"(","n":1})";
}

TEST(Redact, Values)
{
    const CRedactor redactor;
    const struct {
        std::string text, redacted;
    } rows[] = {
        // Texts
        {R"({"password":"hunter2","name":"x"})", R"({"password":"***","name":"x"})"},
        {"{\n\t\"password\" :\t\"hunter2\"\r\n}", "{\n\t\"password\" :\t\"***\"\r\n}"},
        {R"({"password":""})", R"({"password":"***"})"},
        {R"({"password":"a\"b\\","name":"x"})", R"({"password":"***","name":"x"})"},
        {R"({"password":"a\\\"b","name":"x"})", R"({"password":"***","name":"x"})"},
        {R"({"password":"\\\\","name":"x"})", R"({"password":"***","name":"x"})"},
        {R"({"password":"x\",\"name\":\"y","name":"x"})", R"({"password":"***","name":"x"})"},
        {R"({"password":"password","password":"token"})", R"({"password":"***","password":"***"})"},
        // Keys
        {R"({"PassWord":"h","access_token":"h","ACCESS-TOKEN":"h"})",
         R"({"PassWord":"***","access_token":"***","ACCESS-TOKEN":"***"})"},
        {R"({"passwordX":"h","xpassword":"h","type":"password","pass word":1,"":"h"})",
         R"({"passwordX":"***","xpassword":"***","type":"password","pass word":1,"":"h"})"},
        {R"({"userpass":"h","dbPasswd2":7,"oldPwds":["h"],"pwdNew":"h","serviceTicket":"h","X-Jwt":"h"})",
         R"({"userpass":"***","dbPasswd2":"***","oldPwds":["***"],"pwdNew":"***","serviceTicket":"***","X-Jwt":"***"})"},
        {R"({"passwordLevel":"strong","pwdTypes":["a"],"pwdErrorTimes":3,"passwordCfg":{"n":1},"dagPassThroughRsp":{}})",
         R"({"passwordLevel":"strong","pwdTypes":["a"],"pwdErrorTimes":3,"passwordCfg":{"n":1},"dagPassThroughRsp":{}})"},
        {R"({"firstPassFree":"x","bypass":"x","forcedPassAlarm":"x","tokenType":"x","keyType":"x"})",
         R"({"firstPassFree":"x","bypass":"x","forcedPassAlarm":"x","tokenType":"x","keyType":"x"})"},
        // Keys and quotes spelled with escapes
        {R"({"pass\u0077ord":"h","\u0063ardNo":1,"\u006E":"x"})",
         R"({"pass\u0077ord":"***","\u0063ardNo":"***","\u006E":"x"})"},
        {R"({"inBuffer":"{\"pass\\u0077ord\":\"h\",\"n\":1}"})",
         R"({"inBuffer":"{\"pass\\u0077ord\":\"***\",\"n\":1}"})"},
        {R"({"inBuffer":"{\u0022password\u0022:\u0022h\u0022}","n":1})",
         R"({"inBuffer":"{\"password\":\"***\"}","n":1})"},
        {R"({"inBuffer":"{\u0022name\u0022:\u0022h\u0022}"})", R"({"inBuffer":"{\u0022name\u0022:\u0022h\u0022}"})"},
        // Base64
        {Carried(R"({"password":"hunter2"})"), Carried(R"({"password":"***"})")},
        {Carried(Carried(R"({"password":"hunter2"})")), Carried(Carried(R"({"password":"***"})"))},
        {Carried(R"({"name":"x"})"), Carried(R"({"name":"x"})")},
        {R"({"inBuffer":")" + Keel::Encrypt::Base64Encode(R"({"password":"hunter2)"), // Cut off.
         R"({"inBuffer":")" + Keel::Encrypt::Base64Encode(R"({"password":"***)")},
        // Addresses
        {"rtsp://admin:hunter2@10.0.0.1:554/live and http://root@h/x@y",
         "rtsp://***@10.0.0.1:554/live and http://***@h/x@y"},
        {R"({"url":"rtsp:\/\/admin:p@ss\/hunter2@h\/x","n":"a@b"})", R"({"url":"rtsp:\/\/***@h\/x","n":"a@b"})"},
        {R"({"inBuffer":"{\"url\":\"rtsp://admin:hunter2@h\"}"})", R"({"inBuffer":"{\"url\":\"rtsp://***@h\"}"})"},
        {"http://h:80/a@b http://[::1]:80/a@b http://h/?a:b@c mail a@b",
         "http://h:80/a@b http://[::1]:80/a@b http://h/?a:b@c mail a@b"},
        {"x@y, cut: rtsp://admin:hunt", "x@y, cut: rtsp://***"},
        // Persons, and what only counts
        {R"({"phoneNo":"138","idNumber":"110","certificateNo":"E1","mobile":["1","2"]})",
         R"({"phoneNo":"***","idNumber":"***","certificateNo":"***","mobile":["***"]})"},
        {R"({"cardNum":5,"cardNums":[1,2],"idNum":3,"mobile":{"signal":"good"},"phone":true})",
         R"({"cardNum":5,"cardNums":[1,2],"idNum":3,"mobile":{"signal":"good"},"phone":true})"},
        {R"({"streamPassword":"h","stressPassword":"h","superPassword":"h","unlockPassword":"h","SID":"h"})",
         R"({"streamPassword":"***","stressPassword":"***","superPassword":"***","unlockPassword":"***","SID":"***"})"},
        // Numbers and words
        {R"({"cardNo":123456,"n":1})", R"({"cardNo":"***","n":1})"},
        {R"({"cardNo": -1.5e3 })", R"({"cardNo": "***" })"},
        {R"({"token":null,"token":true,"token":false})", R"({"token":null,"token":true,"token":false})"},
        // Arrays and objects
        {R"({"plaintextList":["a","b]\"","c"],"n":1})", R"({"plaintextList":["***"],"n":1})"},
        {R"({"plaintextList":[],"n":1})", R"({"plaintextList":["***"],"n":1})"},
        {R"({"cardNoList":[1,[2,{"x":"]"}],3],"n":1})", R"({"cardNoList":["***"],"n":1})"},
        {R"({"tokens":{"a":"}","b":[1,2]},"n":1})", R"({"tokens":"***","n":1})"},
        // Cut off
        {R"({"password":"hunt)", R"({"password":"***)"},
        {R"({"password":)", R"({"password":)"},
        {R"({"password")", R"({"password")"},
        {R"({"passwo)", R"({"passwo)"},
        {R"({"cardNo":1234)", R"({"cardNo":"***")"},
        {R"({"plaintextList":["a","b)", R"({"plaintextList":["***"])"},
        {R"(unter1","password":"hunter2"})", R"(unter1","password":"***"})"},
        {R"({"b":"{\"password\":\"hunt","n":"x"})", R"({"b":"{\"password\":\"***","n":"x"})"},
        {R"({"b":"{\"plaintextList\":[\"a\",\"hu","n":"x"})", R"({"b":"{\"plaintextList\":[\"***\"]","n":"x"})"},
        {R"({"b":"{\"plaintextList\":[1,2","n":"x"})", R"({"b":"{\"plaintextList\":[\"***\"]","n":"x"})"},
        {R"({"b":"{\"cardNo\":12","n":"x"})", R"({"b":"{\"cardNo\":\"***\"","n":"x"})"},
        // Escaped
        {R"({"b":"{\"superPassword\":\"hunter2\",\"x\":1}"})", R"({"b":"{\"superPassword\":\"***\",\"x\":1}"})"},
        {R"({"b":"{\n\t\"cardNo\":\t17\n}"})", R"({"b":"{\n\t\"cardNo\":\t\"***\"\n}"})"},
        {R"({"b":"{\\\"c\\\":{\\\"password\\\" :\\n\\\"h\\\\\\\"u\\\"}}"})",
         R"({"b":"{\\\"c\\\":{\\\"password\\\" :\\n\\\"***\\\"}}"})"},
        {R"({"dir":"c:\\","password":"h"})", R"({"dir":"c:\\","password":"***"})"},
        {R"({"b":"{\"dir\":\"c:\\\\\",\"password\":\"h\\\\\",\"x\":1}"})",
         R"({"b":"{\"dir\":\"c:\\\\\",\"password\":\"***\",\"x\":1}"})"},
        // Among other text
        {R"(ReturnData::Parse failed. [body - {"token":"h"}] "password": see manual)",
         R"(ReturnData::Parse failed. [body - {"token":"***"}] "password": "***" manual)"},
        {"password: hunter2, no quotes", "password: hunter2, no quotes"},
        {"", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(redactor.Redact(row.text), row.redacted);
        EXPECT_EQ(redactor.Redact(row.redacted), row.redacted) << "not stable";
        std::string redacted = "before";
        const bool changed = redactor.Redact(row.text, redacted);
        EXPECT_EQ(redacted, changed ? row.redacted : "before");
    }
}

TEST(Redact, NamesOfFieldsAndEntries)
{
    const CRedactor redactor({"badge"});
    for (const char* name : {"SID",
                             "Authorization",
                             "proxy-authorization",
                             "Cookie",
                             "Set-Cookie",
                             "X-Auth-Token",
                             "X-API-Key",
                             "x-badge",
                             "pin",
                             "pinCode",
                             "pinNo",
                             "verifyCode",
                             "verificationCode",
                             "authCode",
                             "securityCode",
                             "accessCode",
                             "captcha",
                             "smsCode",
                             "otp",
                             "totp",
                             "cvv",
                             "cvc",
                             "session",
                             "sessionId",
                             "sessionKey",
                             "credential",
                             "bearer",
                             "cardNo",
                             "cardNumber",
                             "cardId",
                             "cardCode",
                             "cardSerialNo",
                             "streamKey",
                             "secretKey",
                             "encryptKey",
                             "encryptionKey",
                             "decryptKey",
                             "decryptionKey",
                             "aesKey",
                             "desKey",
                             "rsaKey",
                             "privateKey",
                             "sharedKey",
                             "preSharedKey",
                             "psk",
                             "masterKey",
                             "symmetricKey",
                             "signKey",
                             "hmacKey",
                             "corvidKey",
                             "generalCorvidKey",
                             "appKey",
                             "accessKey",
                             "secretAccessKey",
                             "authKey",
                             "videoKey",
                             "wifiKey",
                             "salt",
                             "sectorKey",
                             "newSectorKey",
                             "plaintext",
                             "fingerData",
                             "fingerFeature",
                             "faceData",
                             "faceFeature",
                             "irisData",
                             "palmData",
                             "biometricData",
                             "eigenvalue",
                             "idCardNo",
                             "passportNo",
                             "certificateNumber",
                             "phone",
                             "telephone",
                             "mobilePhone",
                             "pass",
                             "PWD",
                             "appSecret",
                             "ticket",
                             "jwt"}) {
        EXPECT_TRUE(redactor.IsSecret(name)) << name;
    }
    for (const char* name : {"Content-Type", "Range", "RequstType", "query", "X-", "", "name", "Server"}) {
        EXPECT_FALSE(redactor.IsSecret(name)) << name;
    }
}

TEST(Redact, ExtraKeys)
{
    const CRedactor redactor({"Door-Secret", "口令", "", std::string(300, 'k')});
    EXPECT_EQ(redactor.Redact(R"({"doorSecret":"h","口令":"h","password":"h","x":"h"})"),
              R"({"doorSecret":"***","口令":"***","password":"***","x":"h"})");
}

/// Random documents with planted secrets of every shape, nested to several levels: nothing planted comes out, and
/// everything else does.
TEST(Redact, NothingPlantedComesOut)
{
    const CRedactor redactor;
    const std::vector<std::string>& keys = CRedactor::BuiltInKeys();
    const std::string pieces[] = {"hunter2", "\"", "\\", ",", "}", "]", "{", "[", "\n", ":", "门", " ", "\\\"", "'"};
    std::mt19937 random(7);
    const auto pick = [&random](std::size_t count) { return random() % count; };
    const auto secret = [&] {
        std::string text = "hunter2";
        for (std::size_t i = pick(8); i > 0; --i) {
            text += pieces[pick(std::size(pieces))];
        }
        return Quoted(text);
    };
    for (int round = 0; round < 3000; ++round) {
        std::string json = "{\"first\":\"kept\"";
        for (std::size_t i = 1 + pick(4); i > 0; --i) {
            json += ',' + Quoted(keys[pick(keys.size())]) + (pick(2) != 0 ? ":" : ":\t");
            switch (pick(3)) {
            case 0:
                json += secret();
                break;
            case 1:
                json += '[' + secret() + ", " + secret() + ']';
                break;
            default:
                json += "{\"inner\":" + secret() + ",\"list\":[" + secret() + "]}";
            }
            json += ",\"other\":\"kept\"";
        }
        json += ",\"last\":\"kept\"}";
        const int levels = static_cast<int>(pick(5));
        const std::string text = Nested(json, levels);
        const std::string redacted = redactor.Redact(text);
        ASSERT_EQ(redacted.find("hunter2"), std::string::npos) << text << "\n" << redacted;

        const auto count = [](const std::string& where, const std::string& what) {
            int found = 0;
            for (std::size_t at = where.find(what); at != std::string::npos; at = where.find(what, at + 1)) {
                ++found;
            }
            return found;
        };
        ASSERT_EQ(count(redacted, "kept"), count(text, "kept")) << text << "\n" << redacted;
        ASSERT_EQ(count(redacted, "after"), levels) << redacted;

        // Wherever it is cut, the planted text stays out.
        const std::string cut = redactor.Redact(text.substr(0, pick(text.size())));
        ASSERT_EQ(cut.find("hunter2"), std::string::npos) << cut;
    }
}

/// Quadratic work on any of these would take hours.
TEST(Redact, LinearOnHostileTexts)
{
    const CRedactor redactor;
    constexpr std::size_t size = 2U << 20U;
    const auto repeat = [](const std::string& piece) {
        std::string text;
        text.reserve(size + piece.size());
        while (text.size() < size) {
            text += piece;
        }
        return text;
    };
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& text : {repeat("\""),
                                    repeat("\\"),
                                    repeat("\\\""),
                                    repeat("\"password\""),
                                    repeat("\"password\":"),
                                    repeat("\"password\":["),
                                    repeat("\"password\":{\"a\":"),
                                    repeat("\"password\":\"x\\"),
                                    "\"password\":" + repeat("["),
                                    "\"password\"" + repeat(" "),
                                    "\"password\"" + repeat("\\n"),
                                    "\"password\"" + repeat("\\"),
                                    "\"password\":\"" + repeat("\\\""),
                                    "\"password\":[" + repeat("\"\\\"\","),
                                    "@://" + repeat(":x/"),
                                    "@" + repeat("://:x"),
                                    "@" + repeat(":\\/\\/"),
                                    repeat("://a:b@"),
                                    "\"inBuffer\":\"" + repeat("A"),
                                    repeat("\"inBuffer\":\"AAAA"),
                                    repeat("\\u0022"),
                                    repeat("\"\\u0061"),
                                    repeat("\"" + std::string(250, 'a')),
                                    repeat("\"password\" \\n \"")}) {
        redactor.Redact(text);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(100));
}

} // namespace
