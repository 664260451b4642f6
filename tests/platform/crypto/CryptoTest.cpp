/*
 * Checks the SHA-256 helper against two fixed digests, then exercises a self-signed RSA key:
 * signing, saving it as text and loading it back, its validity dates, and refusing mismatched or
 * malformed input. A single key is made in SetUpTestSuite and shared by every test of the fixture,
 * so each test only reads it and none changes it.
 */
#include "platform/crypto/SelfSignedKey.h"
#include "platform/crypto/Sha256.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Renders each byte as two lowercase hex digits, high nibble first; byte 0xBA becomes "ba". The
// cast to unsigned char keeps bytes above 0x7F from shifting in sign bits before the index is
// taken.
std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        out += kDigits[static_cast<unsigned char>(c) >> 4];
        out += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(Hex(platform::crypto::Sha256("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(platform::crypto::Sha256("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// One key for the suite: making an RSA key takes a while.
class SelfSignedKeyTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        key_.emplace(
            platform::crypto::SelfSignedKey::Create("SAT EMULADOR TESTE", "EMULADOR SAT 900004019", 5 * 365));
    }
    static void TearDownTestSuite() { key_.reset(); }
    static std::optional<platform::crypto::SelfSignedKey> key_;
};
// The static member is defined here; it stays empty until SetUpTestSuite emplaces the key, and it
// is reset again once the suite ends.
std::optional<platform::crypto::SelfSignedKey> SelfSignedKeyTest::key_;

TEST_F(SelfSignedKeyTest, IsKeptAsTextAndReadBackWithTheSameSignatures) {
    const std::string signature = key_->SignSha256("dados");
    EXPECT_EQ(signature.size(), 256u);  // a 2048-bit key
    const auto again = platform::crypto::SelfSignedKey::Load(key_->KeyText(), key_->CertificatePem());
    ASSERT_TRUE(again.has_value());
    // PKCS #1 v1.5 signatures are deterministic: the same key signs the same bytes alike.
    EXPECT_EQ(again->SignSha256("dados"), signature);
    EXPECT_NE(again->SignSha256("outros"), signature);
    EXPECT_EQ(again->CertificateDer(), key_->CertificateDer());
    EXPECT_EQ(key_->CertificatePem().rfind("-----BEGIN CERTIFICATE-----", 0), 0u);
}

TEST_F(SelfSignedKeyTest, IsValidForTheYearsAskedFromAnHourAgo) {
    EXPECT_FALSE(key_->Expired());
    ASSERT_EQ(key_->NotBefore().size(), 14u);
    ASSERT_EQ(key_->NotAfter().size(), 14u);
    // Only the four-digit year prefixes of the 14-character dates are compared. Because 5 * 365
    // days falls short of five calendar years by the leap days, the difference may come out as 4
    // or 5.
    const int years = std::stoi(key_->NotAfter().substr(0, 4)) - std::stoi(key_->NotBefore().substr(0, 4));
    EXPECT_GE(years, 4);
    EXPECT_LE(years, 5);
}

TEST_F(SelfSignedKeyTest, AKeyWithAnotherKeysCertificateOrGarbageIsNotLoaded) {
    const auto other = platform::crypto::SelfSignedKey::Create("O", "outro", 1);
    // A certificate carrying another key's public half, text that is no key, and an empty
    // certificate each give an empty optional rather than a throw.
    EXPECT_FALSE(platform::crypto::SelfSignedKey::Load(key_->KeyText(), other.CertificatePem()).has_value());
    EXPECT_FALSE(platform::crypto::SelfSignedKey::Load("lixo", key_->CertificatePem()).has_value());
    EXPECT_FALSE(platform::crypto::SelfSignedKey::Load(key_->KeyText(), "").has_value());
}

}  // namespace
