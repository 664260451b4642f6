/*
 * Tests the digest, version and confirmation helpers. Digests come back as 32 upper-case hex
 * digits. Text digests replace each character from 128 up with one question mark before hashing,
 * while file digests hash the file's bytes as they are.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "data/ui/ScriptedUserInterface.h"
#include "data/util/Library.h"

namespace {

TEST(MD5Texto, Rfc1321Vectors) {
    EXPECT_EQ(util::MD5Texto(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(util::MD5Texto("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(util::MD5Texto("message digest"), "F96B697D7CB7938D525A2F31AAF161D0");
}

TEST(MD5Texto, EveryCharacterFrom128IsOneQuestionMark) {
    // One "?" per character, not one per UTF-8 byte.
    EXPECT_EQ(util::MD5Texto("Ação"), util::MD5Texto("A??o"));
    // Any two such characters hash alike, so é and í give the same digest as ç and ã.
    EXPECT_EQ(util::MD5Texto("Ação"), util::MD5Texto("Aéío"));
    EXPECT_EQ(util::MD5Texto("€"), util::MD5Texto("?"));
    // Three marks for two characters, or plain letters in their place, give a different digest.
    EXPECT_NE(util::MD5Texto("Ação"), util::MD5Texto("A???o"));
    EXPECT_NE(util::MD5Texto("Ação"), util::MD5Texto("Acao"));
}

TEST(MD5Arquivo, DigestOfTheBytes) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("data_util_md5_" + std::to_string(std::random_device{}()) + ".bin");
    std::ofstream(path, std::ios::binary) << "abc";
    EXPECT_EQ(util::MD5Arquivo(path), "900150983CD24FB0D6963F7D28E17F72");
    std::filesystem::remove(path);
    // Once the file is removed, the digest throws runtime_error instead of returning a value.
    EXPECT_THROW(util::MD5Arquivo(path), std::runtime_error);
}

TEST(VersaoArquivo, FourNumbers) {
    const std::string version = util::VersaoArquivo();
    // The version is four runs of digits joined by three dots, with no other characters.
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 3) << version;
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
}

TEST(Confirma, AsksThroughTheUserInterface) {
    ui::ScriptedUserInterface scripted;
    scripted.QueueConfirm(true);
    // The box title is Confirmação; the second call finds the answer queue empty and gets false.
    EXPECT_TRUE(util::Confirma(scripted, "Deseja encerrar a aplicação?"));
    EXPECT_FALSE(util::Confirma(scripted, "De novo?"));
    ASSERT_EQ(scripted.Calls().size(), 2u);
    EXPECT_EQ(scripted.Calls()[0].kind, ui::ScriptedUserInterface::Kind::Confirm);
    EXPECT_EQ(scripted.Calls()[0].title, "Confirmação");
    EXPECT_EQ(scripted.Calls()[0].text, "Deseja encerrar a aplicação?");
}

}  // namespace
