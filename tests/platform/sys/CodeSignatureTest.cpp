/*
 * Checks bundle validation and signature verification with keys and signatures made by the openssl
 * command, which must therefore be installed. The fixture builds a small application folder and a
 * key pair; sign() stores a signature of the folder's manifest inside it, and failure() reduces
 * validation to one code. The tests then change the folder or the key step by step and watch that
 * code.
 */
#include "sys/CodeSignature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Files.h"
#include "security/Crypto.h"
#include "support/TestHome.h"
#include "sys/Task.h"

namespace {

// A file that cannot be read gives an empty string, the same as an empty file.
std::string readText(const std::string& path) {
    auto data = base::Files::readFile(path);
    return data ? std::string(reinterpret_cast<const char*>(data->bytes()), data->length()) : std::string();
}

// The path needs a slash, as everything before the last one is created as the folder. A failed
// ASSERT leaves only this helper, so the calling test runs on.
void write(const std::string& path, const std::string& text) {
    ASSERT_TRUE(base::Files::createDirectory(path.substr(0, path.rfind('/'))));
    ASSERT_TRUE(base::Files::writeAtomically(path, base::Data::fromString(text)));
}

// True only if the tool could be run and also exited with status 0.
bool openssl(std::vector<std::string> arguments) {
    auto result = sys::Task::run("openssl", std::move(arguments));
    return result && result->status == 0;
}

class CodeSignatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openssl({"genpkey", "-algorithm", "ed25519", "-out", home + "/key.pem"}));
        ASSERT_TRUE(openssl({"pkey", "-in", home + "/key.pem", "-pubout", "-out", home + "/pub.pem"}));
        key = readText(home + "/pub.pem");
        write(app + "/Zelkara", "program");
        write(app + "/Contents/Resources/Café.txt", "text");
    }
    // The manifest leaves out the signature's folder, so storing the signature afterwards does not
    // change what was signed.
    void sign() {
        auto manifest = sys::CodeSignature::manifest(app);
        ASSERT_TRUE(manifest);
        write(home + "/manifest", *manifest);
        ASSERT_TRUE(base::Files::createDirectory(app + "/_CodeSignature"));
        ASSERT_TRUE(openssl({"pkeyutl", "-sign", "-rawin", "-inkey", home + "/key.pem", "-in", home + "/manifest", "-out",
                             app + "/_CodeSignature/signature"}));
    }
    // Gives 0 for a valid bundle, otherwise the code of the error.
    std::int64_t failure() {
        auto valid = sys::CodeSignature::validate(app, key);
        return valid ? 0 : valid.error().code();
    }
    std::string home = zktest::testHome();
    std::string app = home + "/Zelkara.app";
    std::string key;
};

TEST_F(CodeSignatureTest, ManifestListsEveryEntryButTheSignature) {
    sign();
    // Folders are listed as "d" and a path, files as "f", the SHA-256 of their content and a path.
    // The signature exists by now and is still not listed.
    EXPECT_EQ(*sys::CodeSignature::manifest(app),
              "d Contents\nd Contents/Resources\nf " + security::Crypto::hex(security::Crypto::sha256(std::string_view("text"))) +
                  " Contents/Resources/Café.txt\nf " +
                  security::Crypto::hex(security::Crypto::sha256(std::string_view("program"))) + " Zelkara\n");
}

TEST_F(CodeSignatureTest, OnlyAnUnchangedSignedCopyWithTheRightKeyIsValid) {
    EXPECT_EQ(failure(), sys::CodeSignature::kUnsignedError);
    sign();
    EXPECT_EQ(failure(), 0);
    ASSERT_EQ(::chmod((app + "/Zelkara").c_str(), 0755), 0);  // permissions are not covered
    EXPECT_EQ(failure(), 0);
    write(app + "/Contents/extra", "added");
    EXPECT_EQ(failure(), sys::CodeSignature::kSignatureFailedError);
    // The added file is removed first, so the next failure is due to the changed program alone.
    ASSERT_TRUE(base::Files::remove(app + "/Contents/extra"));
    write(app + "/Zelkara", "changed");
    EXPECT_EQ(failure(), sys::CodeSignature::kSignatureFailedError);
    // The program is still changed at this point, yet the unusable key is what gets reported. In
    // the same way a missing bundle is reported below although the key is still bad.
    key = "no key";
    EXPECT_EQ(failure(), sys::CodeSignature::kBadKeyError);
    EXPECT_EQ(sys::CodeSignature::validate(home + "/missing.app", key).error().code(), sys::CodeSignature::kNoBundleError);
}

TEST(CryptoSignatureTest, VerifiesSignaturesOfTheStandardTool) {
    const std::string home = zktest::testHome();
    write(home + "/message", "signed text");
    for (std::string algorithm : {"ed25519", "rsa", "ec"}) {
        SCOPED_TRACE(algorithm);
        std::vector<std::string> generate = {"genpkey", "-out", home + "/key.pem", "-algorithm"};
        // An EC key needs its curve named as well, while the other two are made from the
        // algorithm's name alone.
        if (algorithm == "ec") generate.insert(generate.end(), {"EC", "-pkeyopt", "ec_paramgen_curve:P-256"});
        else generate.push_back(algorithm);
        ASSERT_TRUE(openssl(generate));
        ASSERT_TRUE(openssl({"pkey", "-in", home + "/key.pem", "-pubout", "-out", home + "/pub.pem"}));
        std::vector<std::string> sign = {"pkeyutl", "-sign", "-rawin", "-inkey", home + "/key.pem", "-in", home + "/message",
                                         "-out", home + "/sig"};
        // Ed25519 does its own hashing and takes no digest; for the other two SHA-256 is named.
        if (algorithm != "ed25519") sign.insert(sign.end(), {"-digest", "sha256"});
        ASSERT_TRUE(openssl(sign));
        const std::string key = readText(home + "/pub.pem");
        const base::Data signature = *base::Files::readFile(home + "/sig");
        // A signature that does not match is an answer of false, not an error. An error is kept
        // for input that cannot be checked at all, such as the malformed key at the end.
        EXPECT_EQ(security::Crypto::verifySignature(key, base::Data::fromString("signed text"), signature), true);
        EXPECT_EQ(security::Crypto::verifySignature(key, base::Data::fromString("signed text!"), signature), false);
    }
    auto bad = security::Crypto::verifySignature("not a key", base::Data::fromString("x"), base::Data::fromString("y"));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().domain(), security::kCryptoVerifyErrorDomain);
}

}  // namespace
