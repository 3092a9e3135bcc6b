#include <gtest/gtest.h>

#include <string>

#include "Classes/net/FLogMask.h"

namespace {

struct MaskCase {
    const char* input;
    const char* expected;
};

const MaskCase kCases[] = {
    // URL query strings as the service calls build them.
    {"http://h/application/getauthtoken?&access_token=AbC%2B1&usercode=42",
     "http://h/application/getauthtoken?&access_token=***&usercode=42"},
    {"http://h/v1/login/?&servicecode=vexo&useragent=UA&account=me&password=s3cr%26t",
     "http://h/v1/login/?&servicecode=vexo&useragent=UA&account=me&password=***"},
    {"http://h/application/getaccesstoken?&grant_type=authorization_code&client_id=id&client_secret=Zm9v+YmFy==",
     "http://h/application/getaccesstoken?&grant_type=authorization_code&client_id=id&client_secret=***"},
    {"http://h/image/resize?&access_token=T1&imagecode=a.jpg&width=208",
     "http://h/image/resize?&access_token=***&imagecode=a.jpg&width=208"},
    // Empty values are masked too, and so is every secret of a line.
    {"?&account=&password=", "?&account=&password=***"},
    {"a?token=1&auth_token=2&Refresh_Token=3&x=4", "a?token=***&auth_token=***&Refresh_Token=***&x=4"},
    {"pwd=1&newPw=2&PASSWD=3&passcode=4&apiSecret=5", "pwd=***&newPw=***&PASSWD=***&passcode=***&apiSecret=***"},
    // Form bodies and plain token answers.
    {"grant_type=password&username=u&password=p w", "grant_type=password&username=u&password=*** w"},
    {"access_token=eyJhbGciOi.payload.sig", "access_token=***"},
    // A value ends at white space or a line break, so the rest of the line survives.
    {"onRequestFail:(404)(http://h/x?&token=abc)\nNot Found", "onRequestFail:(404)(http://h/x?&token=***\nNot Found"},
    {"doRequest: http://h/?&access_token=abc took 2s", "doRequest: http://h/?&access_token=*** took 2s"},
    // A URL escaped into another parameter.
    {"next=http%3A%2F%2Fh%2F%3Faccess_token%3Dabc%26page%3D2", "next=http%3A%2F%2Fh%2F%3Faccess_token%3D***%26page%3D2"},
    // Whatever a secret holds, all of it is hidden: escaped as the calls send it, or with a
    // raw "&" that no further pair follows.
    {"?&account=me%2B1%40x.tw&password=a%26b%2Bc%2541%20%23%3F%2F%E5%AF%86%F0%9F%98%80",
     "?&account=me%2B1%40x.tw&password=***"},
    {"?&account=me&password=a&b+c%41", "?&account=me&password=***"},
    {"?&password=ab&cdef&servicecode=vexo", "?&password=***&servicecode=vexo"},
    {"?&access_token=x&&y&auth_token=a&=b&usercode=1", "?&access_token=***&auth_token=***&usercode=1"},
    {"{\"password\":\"a&b=c %41\\\"密😀\",\"n\":1}", "{\"password\":\"***\",\"n\":1}"},
    // Names that only mention a secret, without a value, stay as they are.
    {"http://h/v1/account/forgotpassword?&servicecode=vexo&account=a@b.c",
     "http://h/v1/account/forgotpassword?&servicecode=vexo&account=a@b.c"},
    {"onGetAccessTokenDone state 1", "onGetAccessTokenDone state 1"},
    // Nothing secret.
    {"http://h/shelf/listvideobyshelf?&shelfcode=hot&start=1&rows=1000",
     "http://h/shelf/listvideobyshelf?&shelfcode=hot&start=1&rows=1000"},
    {"", ""},
    // JSON-style members.
    {"{\"account\":\"me\",\"password\":\"x\"}", "{\"account\":\"me\",\"password\":\"***\"}"},
    {"{\"password\" : \"a\\\"b\", \"n\":1}", "{\"password\" : \"***\", \"n\":1}"},
    {"{'deviceToken': 'abc'}", "{'deviceToken': '***'}"},
    {"{\"pin_pw\": 1234, \"x\": 1}", "{\"pin_pw\": ***, \"x\": 1}"},
    {"{\"response\":\"{\\\"access_token\\\":\\\"abc\\\",\\\"n\\\":1}\"}",
     "{\"response\":\"{\\\"access_token\\\":\\\"***\\\",\\\"n\\\":1}\"}"},
    {"{\"user\":{\"name\":\"token\"}}", "{\"user\":{\"name\":\"token\"}}"},
};

}  // namespace

TEST(FLogMask, MasksCredentialValues) {
    for (const auto& c : kCases) {
        EXPECT_EQ(FLogMask::mask(c.input), c.expected) << c.input;
    }
}

TEST(FLogMask, SecretNames) {
    for (const char* name : {"token", "access_token", "AUTH_TOKEN", "password", "Passwd", "pwd", "client_secret"}) {
        EXPECT_TRUE(FLogMask::isSecretName(name)) << name;
    }
    for (const char* name : {"", "account", "usercode", "servicecode", "grant_type", "cuid", "videocode"}) {
        EXPECT_FALSE(FLogMask::isSecretName(name)) << name;
    }
}
